import { describe, expect, it } from 'vitest'
import type { EmittedFinding } from '../checkModel'
import { plusDays, ruleFindings, RuleScene, type FactSpecs } from '../testing/ruleScene'

const like = (found: Partial<EmittedFinding>[]) => found.map((finding) => expect.objectContaining(finding))

/** H and W, married in R with the relationship's facts. */
function couple(husband: FactSpecs, wife: FactSpecs, facts: FactSpecs) {
  const scene = new RuleScene()
  scene.person('H', 'M', husband)
  scene.person('W', 'F', wife)
  scene.rel('R', 'H', 'W', facts)
  return scene
}
const born = (date: string): FactSpecs => ({ BIRT: date })

describe('marriage.age.min', () => {
  // 15.95 years are 5,825.6 days: shown as 15.9 and 16.0 on either side.
  const atDays = (days: number) => couple(born('1900-01-01'), born('1880-01-01'), { MARR: plusDays('1900-01-01', days) })
  const cases: [what: string, scene: RuleScene, params: Record<string, number>, found: Partial<EmittedFinding>[]][] = [
    ['a husband married 5,825 days after his birth', atDays(5_825), {}, [{ targetType: 'relationship', targetId: 'R', personId: 'H', field: 'fact:f3', params: { person: 'Jan H', years: 15.9, limit: 16 } }]],
    ['a husband married 5,826 days after his birth', atDays(5_826), {}, []],
    ['a husband married on his 16th birthday', couple(born('1900-03-01'), born('1880-01-01'), { MARR: '1916-03-01' }), {}, []],
    ['both partners at most 16 by the years of their births', couple(born('1900'), born('1900'), { MARR: '1916' }), {}, []],
    ['a wife under a higher limit', couple(born('1850-01-01'), born('1900-01-01'), { MARR: plusDays('1900-01-01', 6_556) }), { years: 18 }, [{ personId: 'W', params: { person: 'Jan W', years: 17.9, limit: 18 } }]],
    ['a wife on that limit', couple(born('1850-01-01'), born('1900-01-01'), { MARR: plusDays('1900-01-01', 6_557) }), { years: 18 }, []],
    ['both partners young, husband first', couple(born('1900-01-01'), born('1901-01-01'), { MARR: '1910-01-01' }), {}, [{ personId: 'H' }, { personId: 'W' }]],
    ['a marriage with no date', couple(born('1900-01-01'), born('1900-01-01'), { DIV: '1910-01-01' }), {}, []],
  ]
  it.each(cases)('%s', async (_what, scene, params, found) => {
    expect(await ruleFindings('marriage.age.min', scene, params)).toEqual(like(found))
  })
})

describe('marriage.after.death and marriage.before.birth', () => {
  const cases: [what: string, ruleId: string, scene: RuleScene, found: Partial<EmittedFinding>[]][] = [
    ['a marriage the day after the husband died', 'marriage.after.death', couple({ DEAT: '1900-01-01' }, {}, { MARR: '1900-01-02' }), [{ targetId: 'R', personId: 'H', field: 'fact:f2', params: { person: 'Jan H' } }]],
    ['a marriage on the day he died', 'marriage.after.death', couple({ DEAT: '1900-01-01' }, {}, { MARR: '1900-01-01' }), []],
    ['a marriage in the year the wife died', 'marriage.after.death', couple({}, { DEAT: '1900-06-01' }, { MARR: '1900' }), []],
    ['a marriage after the year the wife died in', 'marriage.after.death', couple({}, { DEAT: '1899' }, { MARR: '1900-01-01' }), [{ personId: 'W' }]],
    ['a marriage the day before the wife was born', 'marriage.before.birth', couple({}, born('1900-01-02'), { MARR: '1900-01-01' }), [{ targetId: 'R', personId: 'W', params: { person: 'Jan W' } }]],
    ['a marriage on the day she was born', 'marriage.before.birth', couple({}, born('1900-01-01'), { MARR: '1900-01-01' }), []],
    ['a marriage about the year before the birth', 'marriage.before.birth', couple(born('1900-01-01'), {}, { MARR: ['about', '1899'] }), []],
    ['a marriage about two years before it', 'marriage.before.birth', couple(born('1900-01-01'), {}, { MARR: ['about', '1898'] }), [{ personId: 'H' }]],
  ]
  it.each(cases)('%s', async (_what, ruleId, scene, found) => {
    expect(await ruleFindings(ruleId, scene)).toEqual(like(found))
  })
})

describe('relationships.overlap', () => {
  /** P married to Q1 and Q2 in that order, each span [marriage, divorce]. */
  function twice(first: FactSpecs, second: FactSpecs, secondType = 'marriage') {
    const scene = new RuleScene()
    scene.person('P', 'M')
    scene.person('Q1', 'F')
    scene.person('Q2', 'F')
    scene.rel('R1', 'P', 'Q1', first)
    scene.rel('R2', 'P', 'Q2', second, secondType)
    return scene
  }
  const span = (from: string, to: string): FactSpecs => ({ MARR: from, DIV: to })
  const overlap: Partial<EmittedFinding>[] = [{ targetType: 'relationship', targetId: 'R2', personId: 'P', params: { person: 'Jan P' } }]
  const cases: [what: string, scene: RuleScene, found: Partial<EmittedFinding>[]][] = [
    ['a second marriage the day before the first divorce', twice(span('1900-01-01', '1910-01-01'), span('1909-12-31', '1920-01-01')), overlap],
    ['a second marriage on the day of the first divorce', twice(span('1900-01-01', '1910-01-01'), span('1910-01-01', '1920-01-01')), []],
    ['a second marriage wholly after the first', twice(span('1900-01-01', '1910-01-01'), span('1911-01-01', '1920-01-01')), []],
    ['a second divorce the day after the first marriage', twice(span('1900-01-01', '1910-01-01'), span('1890-01-01', '1900-01-02')), overlap],
    ['a second divorce on the day of the first marriage', twice(span('1900-01-01', '1910-01-01'), span('1890-01-01', '1900-01-01')), []],
    ['a second marriage wholly before the first', twice(span('1900-01-01', '1910-01-01'), span('1880-01-01', '1890-01-01')), []],
    ['a second marriage within the first', twice(span('1900-01-01', '1910-01-01'), span('1902-01-01', '1903-01-01')), overlap],
    ['spans from the first day of a marriage year to the last of a divorce year', twice(span('1900', '1910'), span('1910', '1920')), overlap],
    ['a second marriage without a divorce', twice(span('1900-01-01', '1910-01-01'), { MARR: '1905-01-01' }), []],
    ['a second partnership that is no marriage', twice(span('1900-01-01', '1910-01-01'), span('1905-01-01', '1915-01-01'), 'partnership'), []],
  ]
  it.each(cases)('%s', async (_what, scene, found) => {
    expect((await ruleFindings('relationships.overlap', scene)).filter((f) => f.personId === 'P')).toEqual(like(found))
  })
})

describe('divorce.before.marriage', () => {
  const cases: [what: string, scene: RuleScene, found: Partial<EmittedFinding>[]][] = [
    ['a divorce the day before the marriage', couple({}, {}, { MARR: '1900-01-02', DIV: '1900-01-01' }), [{ targetId: 'R', personId: 'H', field: 'fact:f2', params: {} }]],
    ['a divorce on the day of the marriage', couple({}, {}, { MARR: '1900-01-01', DIV: '1900-01-01' }), []],
    ['a divorce in the year of the marriage', couple({}, {}, { MARR: '1900-06-01', DIV: '1900' }), []],
    ['a divorce without a marriage', couple({}, {}, { DIV: '1900-01-01' }), []],
    ['a divorce before the marriage with only a second partner', (() => {
      const scene = new RuleScene()
      scene.person('W', 'F')
      scene.rel('R', null, 'W', { MARR: '1900-01-02', DIV: '1900-01-01' })
      return scene
    })(), [{ personId: 'W' }]],
  ]
  it.each(cases)('%s', async (_what, scene, found) => {
    expect(await ruleFindings('divorce.before.marriage', scene)).toEqual(like(found))
  })
})
