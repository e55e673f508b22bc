// Which thesaurus groups the panel shows: those of one kind whose spellings contain the filter.
import type { ThesaurusGroup } from '@/records/thesaurus/queries'
import type { VariantKind } from '@/records/thesaurus/thesaurusData'

/** Groups drawn at most; the filter narrows the rest. */
export const shownGroupLimit = 200

export function shownGroups(groups: readonly ThesaurusGroup[], kind: VariantKind, filter: string): ThesaurusGroup[] {
  const wanted = filter.trim().toLowerCase()
  const matches = (group: ThesaurusGroup) =>
    wanted === '' || group.canonical.toLowerCase().includes(wanted) || group.variants.some(({ variant }) => variant.toLowerCase().includes(wanted))
  const shown: ThesaurusGroup[] = []
  for (const group of groups) {
    if (shown.length === shownGroupLimit) break
    if (group.kind === kind && matches(group)) shown.push(group)
  }
  return shown
}
