import { describe, expect, it } from 'vitest'
import type { GenDate } from '@/records/dates'
import { assembleModel, patchModel } from './assembleModel'
import { childLinks, parentLinks, relationshipsOf, type Finding } from './checkModel'
import { CHECK_PROFILES, CHECK_RULE_IDS, CHECK_RULES } from './checkRules'
import type { CheckRows } from './checkRows'
import { dateInterval, entirelyBefore, intervalReader, maxYears, roundYears, rowInterval } from './dateInterval'
import { isOwnAncestor } from './pedigreeWalks'
import { applyPlan, checkPlan, collectFindings, collectFindingSteps, focusOf, type PersonFindings } from './runChecks'
import { defaultCheckSettings, resolveRuleSettings, type CheckSettings } from './ruleSettings'

const year = (kind: 'exact' | 'about' | 'after' | 'before', y: number): GenDate => ({ kind, date: { year: y } })

describe('rule table', () => {
  it('lists the 25 rules in their fixed order', () => {
    expect(CHECK_RULE_IDS).toEqual([
      'date.order.vitals',
      'parent.age.mother.min',
      'parent.age.mother.max',
      'parent.age.father.min',
      'parent.age.father.max',
      'child.after.mother.death',
      'child.after.father.death',
      'marriage.age.min',
      'marriage.after.death',
      'marriage.before.birth',
      'death.before.last.fact',
      'age.max',
      'date.future',
      'date.incomplete',
      'relationships.overlap',
      'divorce.before.marriage',
      'witness.alive',
      'witness.age.min',
      'parents.too.many.biological',
      'cycle.detected',
      'sex.vs.role',
      'fields.required',
      'fact.missing.source',
      'registration.vs.event',
      'person.isolated',
    ])
  })

  // id: definition, default profile, strict profile ("level" or "level param").
  const table: Record<string, [string, string, string]> = {
    'date.order.vitals': ['error', 'error', 'error'],
    'parent.age.mother.min': ['warning 14', 'warning 14', 'error 15'],
    'parent.age.mother.max': ['warning 55', 'warning 55', 'warning 50'],
    'parent.age.father.min': ['warning 14', 'warning 14', 'error 15'],
    'parent.age.father.max': ['warning 80', 'warning 80', 'warning 70'],
    'child.after.mother.death': ['error', 'error', 'error'],
    'child.after.father.death': ['error 9', 'error 9', 'error 9'],
    'marriage.age.min': ['warning 16', 'warning 16', 'warning 18'],
    'marriage.after.death': ['error', 'error', 'error'],
    'marriage.before.birth': ['error', 'error', 'error'],
    'death.before.last.fact': ['warning', 'warning', 'error'],
    'age.max': ['warning 110', 'warning 110', 'warning 100'],
    'date.future': ['warning', 'warning', 'error'],
    'date.incomplete': ['info', 'off', 'info'],
    'relationships.overlap': ['warning', 'warning', 'error'],
    'divorce.before.marriage': ['error', 'error', 'error'],
    'witness.alive': ['warning', 'warning', 'warning'],
    'witness.age.min': ['warning 12', 'warning 12', 'warning 14'],
    'parents.too.many.biological': ['error', 'error', 'error'],
    'cycle.detected': ['error', 'error', 'error'],
    'sex.vs.role': ['warning', 'warning', 'warning'],
    'fields.required': ['off given,surname', 'off given,surname', 'info given,surname,sex,birth'],
    'fact.missing.source': ['off', 'off', 'info'],
    'registration.vs.event': ['warning 3', 'warning 3', 'warning 3'],
    'person.isolated': ['info', 'off', 'info'],
  }
  const text = (level: string, params: Record<string, unknown> = {}) => [level, ...Object.values(params)].join(' ')

  it('holds the definitions and both profiles as the table gives them', () => {
    const [standard, strict] = CHECK_PROFILES
    expect([standard.name, strict.name]).toEqual(['Standaard', 'Streng'])
    for (const rule of CHECK_RULES) {
      const row = [text(rule.level, rule.params), text(standard.rules[rule.id].level, standard.rules[rule.id].params), text(strict.rules[rule.id].level, strict.rules[rule.id].params)]
      expect([rule.id, ...row]).toEqual([rule.id, ...table[rule.id]])
    }
  })

  it('resolves overrides over the profile over the definition, and leaves out what is off', () => {
    const settings: CheckSettings = {
      profile: 'unknown',
      overrides: { 'age.max': { params: { years: 99 } }, 'date.future': { level: 'off' }, 'person.isolated': { level: 'error' } },
      custom: [],
    }
    const resolved = new Map(resolveRuleSettings(settings).map((rule) => [rule.def.id, rule]))
    expect(resolved.get('age.max')).toMatchObject({ level: 'warning', params: { years: 99 } })
    expect(resolved.has('date.future')).toBe(false)
    expect(resolved.get('person.isolated')?.level).toBe('error')
    expect(resolved.has('date.incomplete')).toBe(false)
    expect(resolveRuleSettings(defaultCheckSettings())).toHaveLength(21)
  })
})

describe('date intervals', () => {
  it('give an about-year its year of slack either side, so only firm dates are out of order', () => {
    const baptism = dateInterval(year('exact', 1849))
    expect(entirelyBefore(baptism, dateInterval(year('about', 1850)))).toBe(false)
    expect(entirelyBefore(baptism, dateInterval(year('exact', 1850)))).toBe(true)
  })

  it('leave a side open where the date does, after and before meaning strictly so', () => {
    const child = dateInterval(year('exact', 1840))
    expect(roundYears(maxYears(dateInterval(year('after', 1830)), child)!)).toBe(10)
    expect(dateInterval(year('before', 1830)).hi).toBe(dateInterval(year('exact', 1830)).lo! - 1)
    expect(maxYears(dateInterval(year('before', 1830)), child)).toBeNull()
    expect(dateInterval({ kind: 'between', from: { year: 1800, month: 3, day: 2 }, to: { year: 1801 } })).toMatchObject({ precision: 'year' })
    expect(dateInterval({ kind: 'text', text: 'ooit' })).toEqual({ lo: null, hi: null, precision: 'none', kind: 'text' })
  })

  it('read from stored columns once per distinct date, each the interval of its own kind and both parts', () => {
    const columns: [string | null, string | null, string | null][] = [
      ['exact', '1850', null],
      ['about', '1850', null],
      ['exact', '1850-03', null],
      ['between', '1850', '1852'],
      ['between', '1850', '1851'],
      ['period', null, '1852'],
      ['period', '1850', null],
      ['text', null, null],
      ['none', '1850', null],
      [null, null, null],
      ['exact', null, null],
    ]
    const read = intervalReader()
    const first = columns.map(([kind, date1, date2]) => read(kind, date1, date2))
    for (const [i, [kind, date1, date2]] of columns.entries()) {
      expect(first[i]).toEqual(rowInterval({ date_kind: kind, date1, date2, date_text: null }))
      expect(read(kind, date1, date2)).toBe(first[i])
    }
  })
})

// A pedigree in which every person of a generation has the same two parents, n generations deep.
function collapsedPedigree(generations: number): CheckRows {
  const rows: CheckRows = { persons: [], names: [], facts: [], rels: [], links: [], cited: [], participants: [], exceptions: [] }
  for (let g = 0; g <= generations; g++) for (const side of ['a', 'b']) rows.persons.push([`g${g}${side}`, 'U', null, 0])
  for (let g = 0; g < generations; g++) {
    for (const side of ['a', 'b']) for (const parent of ['a', 'b']) rows.links.push([`l${g}${side}${parent}`, `g${g}${side}`, `g${g + 1}${parent}`, 'biological', null])
  }
  return rows
}

describe('the links and relationships of the model', () => {
  const rows = (): CheckRows => ({
    persons: [
      ['C', 'F', null, 0],
      ['P', 'M', null, 0],
    ],
    names: [],
    facts: [],
    // One link and one relationship with an end the rows hold no person for.
    rels: [
      ['R1', 'P', 'C', 'partners', 0],
      ['R2', 'P', 'gone', 'partners', 1],
    ],
    links: [
      ['L1', 'C', 'P', 'biological', null],
      ['L2', 'C', 'gone', 'biological', null],
    ],
    cited: [],
    participants: [],
    exceptions: [],
  })
  const ids = (list: readonly { id: string }[]) => list.map((item) => item.id)

  it('reach each end, a person of the model or an id without one', async () => {
    const m = await assembleModel(rows(), 0)
    expect([ids(parentLinks(m, 'C')), ids(childLinks(m, 'P')), ids(childLinks(m, 'gone'))]).toEqual([['L1', 'L2'], ['L1'], ['L2']])
    expect([ids(relationshipsOf(m, 'P')), ids(relationshipsOf(m, 'C')), ids(relationshipsOf(m, 'gone'))]).toEqual([['R1', 'R2'], ['R1'], ['R2']])
    expect([ids(parentLinks(m, 'P')), ids(childLinks(m, 'C')), ids(parentLinks(m, 'nobody'))]).toEqual([[], [], []])
  })

  it('after a patch of one end hold what the rows read again give, at both ends', async () => {
    const m = await assembleModel(rows(), 0)
    const again = rows()
    // P is read again without its link to C and its relationship with the id without a person.
    await patchModel(m, new Set(['P']), { ...again, persons: [again.persons[1]], links: [], rels: [again.rels[0]] })
    expect([ids(parentLinks(m, 'C')), ids(childLinks(m, 'P')), ids(childLinks(m, 'gone'))]).toEqual([['L2'], [], ['L2']])
    expect([ids(relationshipsOf(m, 'P')), ids(relationshipsOf(m, 'C')), ids(relationshipsOf(m, 'gone'))]).toEqual([['R1'], ['R1'], []])
  })
})

describe('pedigree walks', () => {
  it('end quickly on a heavily collapsed pedigree and still see a cycle through its top', async () => {
    const rows = collapsedPedigree(400)
    const m = await assembleModel(rows, 0)
    expect(isOwnAncestor(m, 'g0a')).toBe(false)
    rows.links.push(['back', 'g400a', 'g0a', 'biological', null])
    expect(isOwnAncestor(await assembleModel(rows, 0), 'g0a')).toBe(true)
  })

  it('let a whole-tree run over such a pedigree finish with one cycle finding per person on it', async () => {
    const rows = collapsedPedigree(60)
    rows.links.push(['back', 'g60a', 'g0a', 'biological', null])
    const m = await assembleModel(rows, 0)
    const plan = checkPlan({ profile: 'default', overrides: {}, custom: [] })
    const results: PersonFindings = new Map()
    await applyPlan(plan, m, focusOf(m, m.persons.keys()), results)
    const cycles = collectFindings(plan, m, m.persons.keys(), results, false).filter((f) => f.ruleId === 'cycle.detected')
    // On the cycle: g0a and every person above it but the top g60b, which has no parents.
    expect(cycles).toHaveLength(120)
    expect(cycles.map((f) => f.personId)).not.toContain('g0b')
  })

  it('gather the findings of a large run in steps of at most 256 persons or findings each', async () => {
    const rows = collapsedPedigree(300)
    rows.links.push(['back', 'g300a', 'g0a', 'biological', null])
    const m = await assembleModel(rows, 0)
    const plan = checkPlan({ profile: 'default', overrides: {}, custom: [] })
    const results: PersonFindings = new Map()
    await applyPlan(plan, m, focusOf(m, m.persons.keys()), results)
    const steps = collectFindingSteps(plan, m, m.persons.keys(), results, false)
    let pauses = 0
    let next = steps.next()
    for (; !next.done; next = steps.next()) pauses++
    const gathered = [...results.values()].reduce((sum, list) => sum + list.length, 0)
    expect(gathered).toBeGreaterThanOrEqual(600)
    expect(pauses).toBeGreaterThanOrEqual(Math.floor((m.persons.size + gathered) / 256))
    expect(next.value).toEqual(collectFindings(plan, m, m.persons.keys(), results, false))
  })
})

describe('custom rules', () => {
  const rows = (facts: [string, string, string][]): CheckRows => ({
    persons: [['p', 'M', null, 0]],
    names: [],
    facts: facts.map(([id, type, date1], i) => [id, 'person', 'p', type, null, 'exact', date1, null, i, 'x']),
    rels: [],
    links: [],
    cited: [],
    participants: [],
    exceptions: [],
  })
  async function run(custom: CheckSettings['custom'], facts: [string, string, string][]) {
    const m = await assembleModel(rows(facts), 0)
    const plan = checkPlan({ profile: 'default', overrides: Object.fromEntries(CHECK_RULE_IDS.map((id) => [id, { level: 'off' as const }])), custom })
    const results: PersonFindings = new Map()
    await applyPlan(plan, m, focusOf(m, ['p']), results)
    return collectFindings(plan, m, ['p'], results, false)
  }
  const rule = { id: 'c3', name: 'Doop binnen een jaar', fieldA: 'birth', fieldB: 'baptism', value: 1, level: 'warning' } as const

  it('stay silent when a date they compare is missing', async () => {
    expect(await run([{ ...rule, op: 'before' }], [['b', 'BIRT', '1850-01-01']])).toEqual([])
  })

  it('fire by their comparison with their own name, level and field', async () => {
    const facts: [string, string, string][] = [['b', 'BIRT', '1850-01-01'], ['c', 'BAPM', '1852-06-01']]
    expect(await run([{ ...rule, op: 'diffYearsMax' }], facts)).toEqual([
      {
        ruleId: 'custom.c3',
        level: 'warning',
        targetType: 'person',
        targetId: 'p',
        personId: 'p',
        field: 'baptism',
        params: { name: 'Doop binnen een jaar', a: 'birth', b: 'baptism', value: 1 },
      },
    ])
    expect(await run([{ ...rule, op: 'after' }], facts)).toHaveLength(1)
    expect(await run([{ ...rule, op: 'before' }, { ...rule, op: 'diffYearsMin', value: 1 }], facts)).toEqual([])
  })
})

describe('the runner', () => {
  // Two persons who each break two date rules, married to each other with a
  // marriage before the second one's birth, which both of them lead to.
  const rows = (): CheckRows => ({
    persons: [
      ['a', 'M', null, 0],
      ['b', 'F', null, 0],
    ],
    names: [],
    facts: [
      ['a1', 'person', 'a', 'BIRT', null, 'exact', '1850-01-01', null, 0, 'x'],
      ['a2', 'person', 'a', 'CHR', null, 'exact', '1849-01-01', null, 1, 'x'],
      ['a3', 'person', 'a', 'OCCU', null, 'exact', '2100-01-01', null, 2, 'x'],
      ['b1', 'person', 'b', 'BIRT', null, 'exact', '1880-01-01', null, 0, 'x'],
      ['b2', 'person', 'b', 'CHR', null, 'exact', '1879-01-01', null, 1, 'x'],
      ['b3', 'person', 'b', 'RESI', null, 'exact', '2101-01-01', null, 2, 'x'],
      ['m1', 'relationship', 'r', 'MARR', null, 'exact', '1870-01-01', null, 0, 'x'],
    ],
    rels: [['r', 'a', 'b', 'marriage', 0]],
    links: [],
    cited: [],
    participants: [],
    exceptions: [],
  })
  const today = 2_460_000

  it('gives the findings rule by rule, each rule in focus order, a finding both partners lead to once', async () => {
    const m = await assembleModel(rows(), today)
    const plan = checkPlan(defaultCheckSettings())
    const results: PersonFindings = new Map()
    const progress: number[] = []
    await applyPlan(plan, m, focusOf(m, ['b', 'a']), results, (done, total) => progress.push(done, total))
    const findings = collectFindings(plan, m, ['b', 'a'], results, false)
    expect(findings.map((f) => [f.ruleId, f.targetId, f.personId])).toEqual([
      ['date.order.vitals', 'b', 'b'],
      ['date.order.vitals', 'a', 'a'],
      ['marriage.age.min', 'r', 'b'],
      ['marriage.before.birth', 'r', 'b'],
      ['date.future', 'b3', 'b'],
      ['date.future', 'a3', 'a'],
    ])
    const total = plan.rules.length
    expect(progress).toEqual(Array.from({ length: total }, (_, i) => [i + 1, total]).flat())
  })

  it('adds a run to the findings a person already has, after them and in the order emitted', async () => {
    const m = await assembleModel(rows(), today)
    const plan = checkPlan(defaultCheckSettings())
    const fresh: PersonFindings = new Map()
    await applyPlan(plan, m, focusOf(m, ['a']), fresh)
    const kept: Finding = { ruleId: 'date.future', level: 'warning', targetType: 'fact', targetId: 'x', personId: 'a', params: {} }
    const results: PersonFindings = new Map([['a', [kept]]])
    await applyPlan(plan, m, focusOf(m, ['a', 'b']), results)
    expect(fresh.get('a')!.length).toBeGreaterThan(1)
    expect(results.get('a')).toEqual([kept, ...fresh.get('a')!])
    expect(results.has('b')).toBe(true)
  })

  it('keeps findings that differ only in their params or person apart, and folds a repeat of any earlier one away', async () => {
    const m = await assembleModel(rows(), today)
    const plan = checkPlan(defaultCheckSettings())
    const results: PersonFindings = new Map([
      ['a', [{ ruleId: 'marriage.age.min', level: 'warning', targetType: 'relationship', targetId: 'r', personId: 'a', params: { years: 1 } }]],
      [
        'b',
        [
          { ruleId: 'marriage.age.min', level: 'warning', targetType: 'relationship', targetId: 'r', personId: 'a', params: { years: 1 } },
          { ruleId: 'marriage.age.min', level: 'warning', targetType: 'relationship', targetId: 'r', personId: 'a', params: { years: 2 } },
          { ruleId: 'marriage.age.min', level: 'warning', targetType: 'relationship', targetId: 'r', personId: 'b', params: { years: 1 } },
          { ruleId: 'marriage.age.min', level: 'warning', targetType: 'person', targetId: 'r', personId: 'b', params: { years: 1 } },
          // A repeat of a later one of the target's findings, not of its first.
          { ruleId: 'marriage.age.min', level: 'warning', targetType: 'relationship', targetId: 'r', personId: 'b', params: { years: 1 } },
        ],
      ],
    ])
    const findings = collectFindings(plan, m, ['a', 'b'], results, false)
    expect(findings.map((f) => [f.targetType, f.personId, f.params.years])).toEqual([
      ['relationship', 'a', 1],
      ['relationship', 'a', 2],
      ['relationship', 'b', 1],
      ['person', 'b', 1],
    ])
  })
})
