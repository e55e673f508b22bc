// One numbered person entry of a genealogy, ahnentafel or sheet.
import type { ReportContext } from '../settings/reportContext'
import type { ReportPerson } from '../view/reportPerson'
import { personLines, shownName } from './personText'
import type { EntryBlock } from './reportDocument'

export interface EntryOptions {
  /** All facts, not only the vital ones; by default as the settings say. */
  withFacts?: boolean
  lines?: string[]
  remark?: string
  /** The name of an entry without a person. */
  fallback?: string
}

/** Callers leave persons of display "omit" out. */
export function entryBlock(context: Pick<ReportContext, 'settings'>, person: ReportPerson | null, number: string, options: EntryOptions = {}): EntryBlock {
  const { settings } = context
  const remark = options.remark ?? ''
  if (!person) return { kind: 'entry', number, personId: null, name: options.fallback ?? '?', remark, lines: [], notes: [], photo: null }
  const shown = person.hidden === 'none'
  return {
    kind: 'entry',
    number,
    personId: person.id,
    name: shownName(settings, person),
    remark,
    lines: [...personLines(settings, person, { facts: options.withFacts ?? settings.facts }), ...(options.lines ?? [])],
    notes: settings.notes && shown ? [...person.noteTexts] : [],
    photo: settings.photos && shown ? person.portrait : null,
  }
}
