import { describe, expect, it } from 'vitest'
import type { ThesaurusGroup } from '@/records/thesaurus/queries'
import { shownGroupLimit, shownGroups } from './shownGroups'

const group = (kind: ThesaurusGroup['kind'], canonical: string, ...variants: string[]): ThesaurusGroup => ({
  kind,
  canonical,
  variants: [canonical, ...variants].map((variant, i) => ({ id: `${canonical}-${i}`, variant, builtin: false })),
})

const groups = [group('given', 'Jan', 'Johannes'), group('surname', 'Jansen', 'Janssen', 'Jansz'), group('surname', 'Visser', 'Fisser')]
const canonicals = (list: ThesaurusGroup[]) => list.map((found) => found.canonical)

describe('shown thesaurus groups', () => {
  it.each([
    ['every group of the kind without a filter', 'surname', '', ['Jansen', 'Visser']],
    ['a filter on a variant, trimmed and in any case', 'surname', '  FISS ', ['Visser']],
    ['a filter on the main spelling', 'surname', 'jans', ['Jansen']],
    ['nothing of another kind', 'place', '', []],
  ] as const)('%s', (_name, kind, filter, expected) => {
    expect(canonicals(shownGroups(groups, kind, filter))).toEqual(expected)
  })

  it('shows the first groups only, and the filter reaches past them', () => {
    const many = Array.from({ length: shownGroupLimit + 5 }, (_, i) => group('place', `Plaats ${String(i).padStart(3, '0')}`))
    const shown = shownGroups(many, 'place', '')
    expect(shown).toHaveLength(shownGroupLimit)
    expect(shown.at(-1)?.canonical).toBe('Plaats 199')
    expect(canonicals(shownGroups(many, 'place', 'plaats 204'))).toEqual(['Plaats 204'])
  })
})
