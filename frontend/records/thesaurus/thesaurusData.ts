// The exchange form of the whole thesaurus: per kind a list of groups, each group its
// canonical spelling followed by its variants. Checked before anything is written.
import type { VariantKind } from '@/tree/seed/seedStatements'

export type { VariantKind }

/** The kinds in the order an import walks them. */
export const variantKinds: readonly VariantKind[] = ['given', 'surname', 'place']

export type ThesaurusData = Partial<Record<VariantKind, string[][]>>

/** Forty times the built-in thesaurus: an import of it still commits as one change. */
export const maxThesaurusSpellings = 50_000

export function isVariantKind(value: string): value is VariantKind {
  return (variantKinds as readonly string[]).includes(value)
}

/** What is wrong with data offered for import, in the first place found. */
export type ThesaurusProblem =
  | { code: 'notObject' }
  | { code: 'notList'; kind: VariantKind }
  | { code: 'badGroup'; kind: VariantKind; group: number }
  | { code: 'tooMany' }

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

/** Null when the data has the exchange form: every member present is a list of lists of texts. */
export function thesaurusProblem(data: unknown): ThesaurusProblem | null {
  if (!isPlainObject(data)) return { code: 'notObject' }
  let spellings = 0
  for (const kind of variantKinds) {
    const groups = data[kind]
    if (groups === undefined) continue
    if (!Array.isArray(groups)) return { code: 'notList', kind }
    const bad = groups.findIndex((group) => !Array.isArray(group) || !group.every((text) => typeof text === 'string'))
    if (bad >= 0) return { code: 'badGroup', kind, group: bad + 1 }
    spellings += groups.reduce((sum: number, group: unknown[]) => sum + group.length, 0)
  }
  return spellings > maxThesaurusSpellings ? { code: 'tooMany' } : null
}

export function problemText(problem: ThesaurusProblem): string {
  if (problem.code === 'notObject') return 'thesaurus data must be an object'
  if (problem.code === 'notList') return `thesaurus ${problem.kind} must be a list of groups`
  if (problem.code === 'tooMany') return `thesaurus holds more than ${maxThesaurusSpellings} spellings`
  return `thesaurus ${problem.kind} group ${problem.group} must be a list of texts`
}

/** The texts of a group as stored: trimmed, empty ones left out. */
export function groupSpellings(group: readonly string[]): string[] {
  return group.map((text) => text.trim()).filter((text) => text !== '')
}
