// The patrilineal and matrilineal lines: from the subject up through fathers, or mothers.
import { loadFamilyGraph } from '@/charts/queries/loadFamilyGraph'
import { assembleReport, type NumberedPerson } from '../document/assembleReport'
import { entryBlock } from '../document/entryBlock'
import { nameOrUnknown } from '../document/personText'
import type { ReportBlock, ReportDocument } from '../document/reportDocument'
import { maxGenerations, requirePerson } from '../catalogue/reportHelpers'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { personReportView } from '../view/personReportView'

/** 0: the father's line (`pedigreeLine`), 1: the mother's (`matrilineal`). */
export type LineSlot = 0 | 1

export async function parentLineReport(context: ReportContext, slot: LineSlot): Promise<ReportDocument> {
  const { settings } = context
  const subjectId = requirePerson(context)
  const graph = await loadFamilyGraph(context.db, subjectId, { up: maxGenerations, down: 0, spouses: false })
  const line = [subjectId]
  while (line.length < maxGenerations) {
    const parent = graph.parents.get(line[line.length - 1])?.[slot]
    if (!parent || line.includes(parent)) break
    line.push(parent)
  }
  const parentsOf = (id: string) => (graph.parents.get(id) ?? [null, null]).filter((parent): parent is string => parent !== null)
  const view = await personReportView(context.db, [...line, ...line.flatMap(parentsOf)], settings, context.now)

  const blocks: ReportBlock[] = []
  const numbered: NumberedPerson[] = []
  line.forEach((id, position) => {
    const person = view.persons.get(id)
    if (!person || person.hidden === 'omit') return
    const parents = parentsOf(id).map((parent) => nameOrUnknown(settings, view.persons.get(parent)))
    const lines: string[] = []
    if (person.hidden === 'none' && parents.length > 0) {
      const relation = person.sex === 'F' ? inLocale(settings, 'dochter van', 'daughter of') : inLocale(settings, 'zoon van', 'son of')
      lines.push(`${relation} ${parents.join(inLocale(settings, ' en ', ' and '))}`)
    }
    const number = String(position + 1)
    blocks.push(entryBlock(context, person, number, { withFacts: false, lines }))
    numbered.push({ person, number })
  })
  const [id, title] = slot === 0 ? ['pedigreeLine', inLocale(settings, 'Stamreeks', 'Patrilineal line')] : ['matrilineal', inLocale(settings, 'Matrilineaire reeks', 'Matrilineal line')]
  return assembleReport(context, view, id, title, nameOrUnknown(settings, view.persons.get(subjectId)), blocks, numbered)
}
