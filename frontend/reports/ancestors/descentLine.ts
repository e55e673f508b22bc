// The line of descent from a chosen ancestor down to the subject: one of the shortest,
// and among those the one that turns to the father's side at the first difference.
import { loadFamilyGraph, type FamilyGraph } from '@/charts/queries/loadFamilyGraph'
import { assembleReport, type NumberedPerson } from '../document/assembleReport'
import { entryBlock } from '../document/entryBlock'
import { nameOrUnknown } from '../document/personText'
import type { ReportBlock, ReportDocument } from '../document/reportDocument'
import { maxGenerations, requirePerson } from '../catalogue/reportHelpers'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { personReportView } from '../view/personReportView'

/** The ancestor first and the subject last, or null when the ancestor is not found. */
export function findDescentLine(graph: FamilyGraph, subjectId: string, ancestorId: string): string[] | null {
  const reachedFrom = new Map<string, string | null>([[subjectId, null]])
  let found = ancestorId === subjectId
  let frontier = [subjectId]
  while (!found && frontier.length > 0) {
    const next: string[] = []
    for (const person of frontier) {
      for (const parent of graph.parents.get(person) ?? []) {
        if (parent === null || reachedFrom.has(parent)) continue
        reachedFrom.set(parent, person)
        next.push(parent)
        if (parent === ancestorId) found = true
      }
    }
    frontier = next
  }
  if (!found) return null
  const line: string[] = []
  for (let at: string | null = ancestorId; at !== null; at = reachedFrom.get(at) ?? null) line.push(at)
  return line
}

export async function descentLineReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const subjectId = requirePerson(context)
  const ancestorId = context.params.ancestorId
  const graph = await loadFamilyGraph(context.db, subjectId, { up: maxGenerations, down: 0, spouses: false })
  const line = ancestorId ? findDescentLine(graph, subjectId, ancestorId) : null
  const view = await personReportView(context.db, line ?? [subjectId], settings, context.now)

  const blocks: ReportBlock[] = []
  const numbered: NumberedPerson[] = []
  ;(line ?? []).forEach((id, position) => {
    const person = view.persons.get(id)
    if (!person || person.hidden === 'omit') return
    const next = line![position + 1]
    const lines = person.hidden === 'none' && next !== undefined ? [`${inLocale(settings, 'vader/moeder van', 'parent of')} ${nameOrUnknown(settings, view.persons.get(next))}`] : []
    const number = String(position + 1)
    blocks.push(entryBlock(context, person, number, { withFacts: false, lines }))
    numbered.push({ person, number })
  })
  const warnings = line ? [] : [inLocale(settings, 'Er is geen afstammingslijn gevonden tussen deze personen.', 'No line of descent was found between these persons.')]
  const ancestorName = line ? nameOrUnknown(settings, view.persons.get(line[0])) : '?'
  const subtitle = `${ancestorName} → ${nameOrUnknown(settings, view.persons.get(subjectId))}`
  return assembleReport(context, view, 'descentLine', inLocale(settings, 'Afstammingsreeks', 'Line of descent'), subtitle, blocks, numbered, warnings)
}
