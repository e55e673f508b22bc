// The numbered descendant genealogies: all descendants, or those through sons or
// through daughters, by generation, numbered d'Aboville or Henry.
import { loadFamilyGraph } from '@/charts/queries/loadFamilyGraph'
import { chunked, placeholderList } from '@/tree/idChunks'
import { assembleReport, type NumberedPerson } from '../document/assembleReport'
import { entryBlock } from '../document/entryBlock'
import { lifeYears, nameOrUnknown, partnerLines } from '../document/personText'
import type { ReportBlock, ReportDocument } from '../document/reportDocument'
import { childNumber, clampGenerations, generationHeading, requirePerson } from '../catalogue/reportHelpers'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { personReportView } from '../view/personReportView'
import { viewChunkSize } from '../view/viewQueries'

export type GenealogyMode = 'all' | 'male' | 'female'

const modes = {
  all: { id: 'descendants', nl: 'Parenteel', en: 'Descendants', lineSex: null },
  male: { id: 'genealogy', nl: 'Genealogie (mannelijke lijn)', en: 'Genealogy (male line)', lineSex: 'M' },
  female: { id: 'femaleLine', nl: 'Nageslacht vrouwelijke lijn', en: 'Descendants (female line)', lineSex: 'F' },
} as const

async function sexesOf(context: ReportContext, ids: readonly string[]): Promise<Map<string, string>> {
  const sexes = new Map<string, string>()
  for (const part of chunked(ids, viewChunkSize)) {
    const rows = await context.db.query<{ id: string; sex: string }>(`SELECT id, sex FROM persons WHERE id IN (${placeholderList(part.length)})`, part)
    for (const row of rows) sexes.set(row.id, row.sex)
  }
  return sexes
}

export async function descendantGenealogy(context: ReportContext, mode: GenealogyMode): Promise<ReportDocument> {
  const { settings } = context
  const { id, nl, en, lineSex } = modes[mode]
  const subjectId = requirePerson(context)
  const generations = clampGenerations(context.params.generations, 4)
  const style = settings.numbering === 'aboville' ? 'aboville' : 'henry'
  const graph = await loadFamilyGraph(context.db, subjectId, { up: 0, down: generations, spouses: true })
  const reached = [subjectId, ...new Set([...graph.children.values()].flat())]
  const sexes = await sexesOf(context, reached)
  const continues = (personId: string) => personId === subjectId || lineSex === null || sexes.get(personId) === lineSex

  // Breadth first: a child of two numbered parents keeps the number of the one met first.
  const numbers = new Map<string, string>([[subjectId, '1']])
  const byGeneration: { personId: string; number: string }[][] = []
  const processed: string[] = []
  const queue: { personId: string; number: string; generation: number }[] = [{ personId: subjectId, number: '1', generation: 0 }]
  for (let at = 0; at < queue.length; at++) {
    const { personId, number, generation } = queue[at]
    ;(byGeneration[generation] ??= []).push({ personId, number })
    processed.push(personId)
    if (!continues(personId) || generation >= generations) continue
    ;(graph.children.get(personId) ?? []).forEach((childId, index) => {
      if (numbers.has(childId)) return
      const childNo = childNumber(style, number, index + 1)
      numbers.set(childId, childNo)
      queue.push({ personId: childId, number: childNo, generation: generation + 1 })
    })
  }

  const wanted = [...processed, ...processed.flatMap((personId) => [...(graph.spouses.get(personId) ?? []), ...(graph.children.get(personId) ?? [])])]
  const view = await personReportView(context.db, wanted, settings, context.now)

  const blocks: ReportBlock[] = []
  const numbered: NumberedPerson[] = []
  byGeneration.forEach((members, generation) => {
    blocks.push(generationHeading(settings, generation))
    for (const { personId, number } of members) {
      const person = view.persons.get(personId)
      if (!person || person.hidden === 'omit') continue
      const lines = partnerLines(settings, view, person)
      const children = (graph.children.get(personId) ?? []).filter((childId) => numbers.has(childId))
      if (continues(personId) && children.length > 0 && person.hidden === 'none') {
        lines.push(`${inLocale(settings, 'Kinderen', 'Children')}:`)
        for (const childId of children) {
          const child = view.persons.get(childId)
          if (!child || child.hidden === 'omit') continue
          const years = lifeYears(child)
          const arrow = (graph.children.get(childId)?.length ?? 0) > 0 && continues(childId) ? ` → ${numbers.get(childId)}` : ''
          lines.push(`    ${numbers.get(childId)} ${nameOrUnknown(settings, child)}${years ? ` (${years})` : ''}${arrow}`)
        }
      }
      blocks.push(entryBlock(context, person, number, { withFacts: false, lines }))
      numbered.push({ person, number })
    }
  })

  const subtitle = `${nameOrUnknown(settings, view.persons.get(subjectId))} · ${style === 'aboville' ? "d'Aboville" : 'Henry'}`
  return assembleReport(context, view, id, inLocale(settings, nl, en), subtitle, blocks, numbered)
}
