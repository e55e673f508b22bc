// The ahnentafel: the subject 1, a person k's father 2k and mother 2k + 1, by generation.
import { loadFamilyGraph, type FamilyGraph } from '@/charts/queries/loadFamilyGraph'
import { assembleReport, type NumberedPerson } from '../document/assembleReport'
import { entryBlock } from '../document/entryBlock'
import { factText, nameOrUnknown } from '../document/personText'
import { reportSymbols, type ReportBlock, type ReportDocument } from '../document/reportDocument'
import { clampGenerations, generationHeading, requirePerson } from '../catalogue/reportHelpers'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { personReportView } from '../view/personReportView'
import type { ReportPerson } from '../view/reportPerson'

interface AncestorRecord {
  number: number
  personId: string
  generation: number
  /** The first number of a person met before. */
  repeatOf: number | null
}

/** Depth first, so a person's whole father's side is numbered before the mother's side. */
export function numberAncestors(graph: FamilyGraph, subjectId: string, generations: number): AncestorRecord[] {
  const records: AncestorRecord[] = []
  const first = new Map<string, number>()
  const visit = (personId: string, number: number, generation: number) => {
    const seen = first.get(personId)
    if (seen !== undefined) {
      records.push({ number, personId, generation, repeatOf: seen })
      return
    }
    first.set(personId, number)
    records.push({ number, personId, generation, repeatOf: null })
    if (generation >= generations) return
    const [father, mother] = graph.parents.get(personId) ?? [null, null]
    if (father) visit(father, 2 * number, generation + 1)
    if (mother) visit(mother, 2 * number + 1, generation + 1)
  }
  visit(subjectId, 1, 0)
  return records.sort((a, b) => a.number - b.number)
}

/** On a father's entry: his marriage to the mother of his first child in the graph. */
function marriageLine(context: ReportContext, graph: FamilyGraph, father: ReportPerson): string | null {
  if (father.hidden !== 'none') return null
  let mother: string | null = null
  for (const [, pair] of graph.parents) {
    if (pair[0] === father.id) {
      mother = pair[1]
      break
    }
  }
  if (mother === null) return null
  const marriage = father.partners.find((partner) => partner.partnerId === mother)?.facts.find((fact) => fact.type === 'MARR')
  return marriage ? `${reportSymbols.marriage} ${factText(context.settings, marriage)}` : null
}

export async function ahnentafelReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const subjectId = requirePerson(context)
  const generations = clampGenerations(context.params.generations, 5)
  const graph = await loadFamilyGraph(context.db, subjectId, { up: generations, down: 0, spouses: false })
  const records = numberAncestors(graph, subjectId, generations)
  const view = await personReportView(context.db, records.map((record) => record.personId), settings, context.now)

  const blocks: ReportBlock[] = []
  const numbered: NumberedPerson[] = []
  let headed = -1
  for (const record of records) {
    const person = view.persons.get(record.personId)
    if (!person || person.hidden === 'omit') continue
    if (record.generation !== headed) {
      headed = record.generation
      blocks.push(generationHeading(settings, record.generation, record.generation === 0 ? ' (proband)' : ''))
    }
    const number = String(record.number)
    if (record.repeatOf === null) {
      const line = record.number >= 2 && record.number % 2 === 0 ? marriageLine(context, graph, person) : null
      blocks.push(entryBlock(context, person, number, { withFacts: false, lines: line ? [line] : [] }))
    } else {
      blocks.push(entryBlock(context, person, number, { withFacts: false, remark: `${inLocale(settings, 'zie nr. ', 'see no. ')}${record.repeatOf}` }))
    }
    numbered.push({ person, number })
  }

  const repeats = records.filter((record) => record.repeatOf !== null).length
  const warnings = repeats > 0 ? [inLocale(settings, `${repeats} voorouders komen meer dan eens voor (kwartierherhaling).`, `${repeats} ancestors occur more than once (pedigree collapse).`)] : []
  const subtitle = `${nameOrUnknown(settings, view.persons.get(subjectId))} · ${generations} ${inLocale(settings, 'generaties', 'generations')}`
  return assembleReport(context, view, 'ahnentafel', inLocale(settings, 'Kwartierstaat', 'Ahnentafel'), subtitle, blocks, numbered, warnings)
}
