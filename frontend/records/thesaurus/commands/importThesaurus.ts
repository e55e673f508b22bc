import type { Command } from '@/versions/command'
import { groupSpellings, problemText, thesaurusProblem, variantKinds, type ThesaurusData } from '../thesaurusData'

const keyOf = (...parts: string[]) => parts.join('\u0000')

/**
 * Adds the groups and spellings the tree lacks; gives the number of rows added. A group
 * new to the tree gets its own row for the canonical spelling; a group the tree already
 * has only gains spellings, so importing a tree's own export adds nothing.
 */
export const importThesaurus: Command<{ data: ThesaurusData }, number> = {
  type: 'thesaurus.import',
  label: () => 'Thesaurus geïmporteerd',
  async run({ data }, tx) {
    const problem = thesaurusProblem(data)
    if (problem) throw new Error(problemText(problem))
    const rows = await tx.query<{ kind: string; canonical: string; variant: string }>('SELECT kind, canonical, variant FROM name_variants')
    const spellings = new Set(rows.map((row) => keyOf(row.kind, row.canonical, row.variant)))
    const groups = new Set(rows.map((row) => keyOf(row.kind, row.canonical)))
    let added = 0
    for (const kind of variantKinds) {
      for (const group of data[kind] ?? []) {
        const [canonical, ...variants] = groupSpellings(group)
        if (canonical === undefined) continue
        const wanted = groups.has(keyOf(kind, canonical)) ? variants : [canonical, ...variants]
        groups.add(keyOf(kind, canonical))
        for (const variant of wanted) {
          const key = keyOf(kind, canonical, variant)
          if (spellings.has(key)) continue
          spellings.add(key)
          tx.insert('name_variants', { id: tx.newId(), kind, canonical, variant, is_builtin: 0 })
          added++
        }
      }
    }
    return added
  },
}
