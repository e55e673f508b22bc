// Finishing a document: the person index, the warnings and the footnotes of the build.
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import type { ReportPerson, ReportView } from '../view/reportPerson'
import type { IndexEntry, ReportBlock, ReportDocument } from './reportDocument'

export interface NumberedPerson {
  person: ReportPerson
  number: string
}

type Context = Pick<ReportContext, 'settings'>

/** Counts every hidden person of the view, not only those the document meets. */
export function privacyWarning(context: Context, view: ReportView): string | null {
  let hidden = 0
  for (const person of view.persons.values()) if (person.hidden !== 'none') hidden++
  if (hidden === 0) return null
  return inLocale(context.settings, `${hidden} personen zijn verborgen door het privacyfilter.`, `${hidden} persons are hidden by the privacy filter.`)
}

const warningsOf = (context: Context, view: ReportView | null, extra: readonly string[]) => {
  const privacy = view ? privacyWarning(context, view) : null
  return privacy === null ? [...extra] : [...extra, privacy]
}

export function overviewDocument(context: Context, view: ReportView | null, id: string, title: string, blocks: ReportBlock[], subtitle = ''): ReportDocument {
  return { id, title, subtitle, blocks, footnotes: [], index: [], warnings: warningsOf(context, view, []) }
}

/** Rows that are null belong to persons who must not appear. */
export function tableDocument(context: Context, view: ReportView, id: string, title: string, head: string[], rows: (string[] | null)[]): ReportDocument {
  const kept = rows.filter((row): row is string[] => row !== null)
  return overviewDocument(context, view, id, title, [{ kind: 'table', head, rows: kept }], String(kept.length))
}

const collator = new Intl.Collator()

export function personIndex(numbered: readonly NumberedPerson[]): IndexEntry[] {
  const byPerson = new Map<string, IndexEntry>()
  for (const { person, number } of numbered) {
    if (person.hidden === 'omit' || person.hidden === 'label') continue
    let entry = byPerson.get(person.id)
    if (!entry) {
      entry = { name: person.listName, sortKey: person.listName.toLowerCase(), numbers: [] }
      byPerson.set(person.id, entry)
    }
    if (number !== '' && !entry.numbers.includes(number)) entry.numbers.push(number)
  }
  // Array.prototype.sort is stable: equal keys keep their first appearance.
  return [...byPerson.values()].sort((a, b) => collator.compare(a.sortKey, b.sortKey))
}

export function assembleReport(
  context: Context,
  view: ReportView,
  id: string,
  title: string,
  subtitle: string,
  blocks: ReportBlock[],
  numbered: readonly NumberedPerson[],
  extraWarnings: readonly string[] = [],
): ReportDocument {
  return {
    id,
    title,
    subtitle,
    blocks,
    footnotes: [...view.footnotes.list],
    index: context.settings.index ? personIndex(numbered) : [],
    warnings: warningsOf(context, view, extraWarnings),
  }
}
