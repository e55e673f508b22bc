import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { CHECK_RULE_IDS } from './checkRules'
import type { CheckSettings } from './ruleSettings'
import { checkPerson, checkTree } from './runChecks'
import { oneViolationPerRule, sceneTables } from './testing/oneViolationPerRule'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const now = new Date('2026-06-01T12:00:00Z')
const allOn: CheckSettings = {
  profile: 'default',
  overrides: Object.fromEntries(['date.incomplete', 'fields.required', 'fact.missing.source', 'person.isolated'].map((id) => [id, { level: 'info' }])),
  custom: [],
}
const ids = (findings: { ruleId: string }[]) => [...new Set(findings.map((finding) => finding.ruleId))]

async function scene() {
  await insertRows(tree.db, sceneTables(oneViolationPerRule()))
}

describe('the whole-tree check of a tree with one violation per rule', () => {
  it('finds every rule, in rule order', async () => {
    await scene()
    const findings = await checkTree(tree.db, { settings: allOn, now })
    expect(ids(findings)).toEqual(CHECK_RULE_IDS)
  })

  it('under the default profile leaves out the rules that profile turns off', async () => {
    await scene()
    const findings = await checkTree(tree.db, { now })
    expect(ids(findings)).toEqual(CHECK_RULE_IDS.filter((id) => !['date.incomplete', 'fields.required', 'fact.missing.source', 'person.isolated'].includes(id)))
  })

  it('under the strict profile adds the four rules and raises the levels the profile raises', async () => {
    await scene()
    const base = await checkTree(tree.db, { now })
    const strict = await checkTree(tree.db, { settings: { profile: 'strict', overrides: {}, custom: [] }, now })
    expect(ids(strict)).toEqual(CHECK_RULE_IDS)
    const levelOf = (findings: typeof base, ruleId: string) => [...new Set(findings.filter((f) => f.ruleId === ruleId).map((f) => f.level))]
    for (const ruleId of ['parent.age.mother.min', 'parent.age.father.min', 'death.before.last.fact', 'date.future', 'relationships.overlap']) {
      expect([ruleId, levelOf(base, ruleId)]).toEqual([ruleId, ['warning']])
      expect([ruleId, levelOf(strict, ruleId)]).toEqual([ruleId, ['error']])
    }
    // Strict asks for sex and birth as well: every person without either is named.
    const required = strict.filter((f) => f.ruleId === 'fields.required').map((f) => `${f.personId}:${f.params.field}`)
    expect(required).toContain('P22:surname')
    expect(required).toContain('C19:sex')
    expect(required).toContain('P25:birth')
    const count = (findings: typeof base, level: string) => findings.filter((f) => f.level === level).length
    expect(count(strict, 'error')).toBeGreaterThan(count(base, 'error'))
    expect(count(strict, 'info')).toBeGreaterThan(0)
    expect(count(base, 'info')).toBe(0)
  })

  it('states the parameter each rule was given', async () => {
    await scene()
    const settings: CheckSettings = { profile: 'default', overrides: { 'child.after.father.death': { params: { months: 12 } }, 'age.max': { params: { years: 120 } } }, custom: [] }
    const findings = await checkTree(tree.db, { settings, now })
    expect(findings.find((f) => f.ruleId === 'child.after.father.death')?.params).toEqual({ parent: 'Jan F7' })
    expect(findings.find((f) => f.ruleId === 'age.max')?.params).toEqual({ years: 150, limit: 120 })
  })
})

describe('the one-person check', () => {
  it('sees the findings of the person and of its partners at the marriage', async () => {
    await scene()
    const ofW8 = await checkPerson(tree.db, 'W8', { now })
    expect(ofW8.map((f) => [f.ruleId, f.personId, f.targetId])).toEqual([['marriage.age.min', 'H8', 'R8']])
    const ofC2 = await checkPerson(tree.db, 'C2', { now })
    expect(ofC2).toMatchObject([{ ruleId: 'parent.age.mother.min', field: 'birth', params: { parent: 'Jan P2', years: 10.4, limit: 14 } }])
  })

  it('sees a parent who is also the child, and checks a date in place of the stored one', async () => {
    await scene()
    expect(ids(await checkPerson(tree.db, 'X20', { now }))).toEqual(['cycle.detected'])
    const override = { field: 'birth' as const, date: { kind: 'exact' as const, date: { year: 1901, month: 1, day: 1 } } }
    const moved = await checkPerson(tree.db, 'P11', { now, override })
    const occupation = oneViolationPerRule().facts.find((f) => f.owner_id === 'P11' && f.type === 'OCCU')!
    expect(moved.map((f) => [f.ruleId, f.field, f.params])).toEqual([
      ['date.order.vitals', 'death', { a: 'birth', b: 'death' }],
      ['death.before.last.fact', `fact:${occupation.id}`, { type: 'OCCU' }],
    ])
  })

  it('gives nothing for an unknown or excluded person', async () => {
    await scene()
    await tree.db.executeBatch([{ sql: 'UPDATE persons SET exclude_from_checks = 1 WHERE id = ?', params: ['C2'] }])
    expect(await checkPerson(tree.db, 'C2', { now })).toEqual([])
    expect(await checkPerson(tree.db, 'nobody', { now })).toEqual([])
  })
})

describe('facts without a date', () => {
  // Undated facts come first in their owners' lists: a person's vitals are its first
  // dated ones, and a relationship's findings name its first marriage fact, dated or not.
  async function undatedFirst() {
    const exact = (date1: string) => ({ date_kind: 'exact', date1 })
    await insertRows(tree.db, [
      ['persons', [{ id: 'H', sex: 'M' }, { id: 'W', sex: 'F' }]],
      [
        'relationships',
        [{ id: 'R', person1_id: 'H', person2_id: 'W', type: 'marriage' }],
      ],
      [
        'facts',
        [
          { id: 'h1', owner_type: 'person', owner_id: 'H', type: 'CHR', date_kind: 'none', sort_order: 0 },
          { id: 'h2', owner_type: 'person', owner_id: 'H', type: 'BIRT', date_kind: 'text', date_text: 'lang geleden', sort_order: 1 },
          { id: 'h3', owner_type: 'person', owner_id: 'H', type: 'BIRT', ...exact('1850-01-01'), sort_order: 2 },
          { id: 'h4', owner_type: 'person', owner_id: 'H', type: 'CHR', ...exact('1849-01-01'), sort_order: 3 },
          { id: 'w1', owner_type: 'person', owner_id: 'W', type: 'BIRT', ...exact('1860-01-01'), sort_order: 0 },
          { id: 'm1', owner_type: 'relationship', owner_id: 'R', type: 'MARR', date_kind: 'none', sort_order: 0 },
          { id: 'm2', owner_type: 'relationship', owner_id: 'R', type: 'MARR', ...exact('1875-01-01'), sort_order: 1 },
        ],
      ],
    ])
  }
  const expected = [
    ['date.order.vitals', 'person', 'H', 'H', 'baptism'],
    ['marriage.age.min', 'relationship', 'R', 'W', 'fact:m1'],
  ]
  const shown = (findings: { ruleId: string; targetType: string; targetId: string; personId: string; field?: string }[]) =>
    findings.map((f) => [f.ruleId, f.targetType, f.targetId, f.personId, f.field])

  it('leave the dated ones to count, in the whole tree and for one person alike', async () => {
    await undatedFirst()
    expect(shown(await checkTree(tree.db, { now }))).toEqual(expected)
    expect(shown(await checkPerson(tree.db, 'H', { now }))).toEqual(expected)
    expect(shown(await checkPerson(tree.db, 'W', { now }))).toEqual(expected.slice(1))
  })
})
