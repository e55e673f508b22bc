// GEDCOM X source descriptions and agents as OBJE, SOUR and REPO records. A
// description may be a media object, a source, or both.

import { nodeSpec, toXref, type NodeSpec } from '../../gedcom'
import type { GedcomxContext } from './gedcomxContext'
import { carried, objects, referenceId, text, type JsonObject } from './gedcomxValues'

const MEDIA_TYPE = /^(image|video|audio)\//
const WEB_ADDRESS = /^https?:/
const TITLE_FROM_CITATION_LENGTH = 80

function filePath(about: string): string {
  if (WEB_ADDRESS.test(about)) return about
  const path = about.replace(/^file:(\/\/)?/, '')
  try {
    return decodeURIComponent(path)
  } catch {
    return path
  }
}

/** Ids of descriptions referenced as media and as sources by persons, relationships, their facts and names. */
export function descriptionUses(persons: JsonObject[], relationships: JsonObject[]) {
  const media = new Set<string>()
  const sources = new Set<string>()
  const note = (owner: JsonObject) => {
    for (const reference of objects(owner.media)) media.add(text(reference.descriptionId) ?? referenceId(reference.description) ?? '')
    for (const reference of objects(owner.sources)) sources.add(text(reference.descriptionId) ?? referenceId(reference.description) ?? '')
  }
  for (const owner of [...persons, ...relationships]) {
    note(owner)
    for (const part of [...objects(owner.facts), ...objects(owner.names)]) note(part)
  }
  return { media, sources }
}

export interface ConvertedSources {
  /** For each description its OBJE and then its SOUR. */
  records: NodeSpec[]
  repositories: NodeSpec[]
  /** Agents that are no repository, carried whole. */
  otherAgents: NodeSpec[]
}

export function convertSources(
  { parts }: GedcomxContext,
  descriptions: JsonObject[],
  agents: Map<string, JsonObject>,
  uses: ReturnType<typeof descriptionUses>,
): ConvertedSources {
  const repositoryAgents = new Set<string>()
  const records: NodeSpec[] = []
  for (const description of descriptions) {
    const id = text(description.id) ?? ''
    const mediaType = text(description.mediaType)
    const isMedia = uses.media.has(id) || (MEDIA_TYPE.test(mediaType ?? '') && !uses.sources.has(id))
    const isSource = !isMedia || uses.sources.has(id)
    const title = text(objects(description.titles)[0]?.value)
    const about = text(description.about)
    if (isMedia) {
      const form = parts.mediaForm(mediaType)
      records.push({
        ...nodeSpec('OBJE', null, [
          nodeSpec('FILE', about === undefined ? '' : filePath(about), [form && nodeSpec('FORM', form), title !== undefined && nodeSpec('TITL', title)]),
          !form && mediaType !== undefined && nodeSpec('_GEDCOMX_MEDIATYPE', mediaType),
          ...parts.notes(description),
          ...carried(description, ['id', 'about', 'mediaType', 'titles', 'notes', 'resourceType']),
        ]),
        xref: `M_${id}`,
      })
    }
    if (isSource) {
      const citations = objects(description.citations).map((citation) => text(citation.value) ?? '')
      const repository = referenceId(description.repository)
      const knownRepository = repository !== undefined && agents.has(repository)
      if (knownRepository) repositoryAgents.add(repository)
      const sourceTitle = title ?? (citations[0] ?? '').split('\n')[0].slice(0, TITLE_FROM_CITATION_LENGTH)
      records.push({
        ...nodeSpec('SOUR', null, [
          sourceTitle !== '' && nodeSpec('TITL', sourceTitle),
          citations.length > 0 && nodeSpec('TEXT', citations.join('\n')),
          about !== undefined && (WEB_ADDRESS.test(about) ? nodeSpec('WWW', about) : nodeSpec('_GEDCOMX_ABOUT', about)),
          knownRepository && nodeSpec('REPO', toXref(`A_${repository}`)),
          ...parts.notes(description),
          ...carried(description, ['id', 'titles', 'citations', 'about', 'repository', 'notes', 'resourceType']),
        ]),
        xref: `S_${id}`,
      })
    }
  }

  const repositories: NodeSpec[] = []
  const otherAgents: NodeSpec[] = []
  for (const [id, agent] of agents) {
    if (!repositoryAgents.has(id)) {
      otherAgents.push(nodeSpec('_GEDCOMX_AGENT', JSON.stringify(agent)))
      continue
    }
    repositories.push({
      ...nodeSpec('REPO', null, [nodeSpec('NAME', text(objects(agent.names)[0]?.value) ?? ''), ...carried(agent, ['id', 'names'])]),
      xref: `A_${id}`,
    })
  }
  return { records, repositories, otherAgents }
}
