import { describe, expect, it } from 'vitest'
import { findConflicts } from './branchMerge'
import type { DiffLine } from './diff'

const update = (rowId: string, field: string, after: string | number, before: string | number = 'oud'): DiffLine => ({
  table: 'names',
  rowId,
  personId: 'p1',
  kind: 'update',
  field,
  before,
  after,
})
const remove = (rowId: string): DiffLine => ({ table: 'names', rowId, personId: 'p1', kind: 'delete', field: null, before: { id: rowId }, after: null })

describe('conflicts between a branch and the main line', () => {
  it.each<[string, DiffLine[], DiffLine[], { key: string; kind: string; branchValue: unknown; mainValue: unknown }[]]>([
    ['a row only one side touched', [update('n1', 'given', 'Jan')], [update('n2', 'given', 'Piet')], []],
    ['a field changed to the same value on both sides', [update('n1', 'given', 'Jan')], [update('n1', 'given', 'Jan')], []],
    ['the number 1 against the text "1"', [update('n1', 'sort_order', 1)], [update('n1', 'sort_order', '1')], [
      { key: 'names|n1|sort_order', kind: 'both_changed', branchValue: 1, mainValue: '1' },
    ]],
    ['different fields of one row', [update('n1', 'given', 'Jan')], [update('n1', 'surname', 'Visser')], []],
    ['two fields of a row the main line deleted: one key for both', [update('n1', 'given', 'Jan'), update('n1', 'surname', 'Visser')], [remove('n1')], [
      { key: 'names|n1|*', kind: 'deleted_in_main', branchValue: { given: 'Jan' }, mainValue: null },
      { key: 'names|n1|*', kind: 'deleted_in_main', branchValue: { surname: 'Visser' }, mainValue: null },
    ]],
    ['a row the branch deleted and the main line changed', [remove('n1')], [update('n1', 'given', 'Jan'), update('n1', 'surname', 'Visser')], [
      { key: 'names|n1|*', kind: 'deleted_in_branch', branchValue: null, mainValue: 'given: Jan, surname: Visser' },
    ]],
    ['a row both sides deleted', [remove('n1')], [remove('n1')], []],
  ])('%s', (_case, theirs, mine, expected) => {
    expect(findConflicts(theirs, mine).map(({ key, kind, branchValue, mainValue }) => ({ key, kind, branchValue, mainValue }))).toEqual(expected)
  })
})
