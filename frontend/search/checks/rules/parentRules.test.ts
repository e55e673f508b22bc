import { describe, expect, it } from 'vitest'
import type { EmittedFinding } from '../checkModel'
import { plusDays, ruleFindings, RuleScene, type DateSpec, type FactSpecs } from '../testing/ruleScene'

const like = (found: Partial<EmittedFinding>[]) => found.map((finding) => expect.objectContaining(finding))

/** A child C with one parent X. */
function childOf(child: FactSpecs, sex: string, parent: FactSpecs, linkType = 'biological') {
  const scene = new RuleScene()
  scene.person('C', 'U', child)
  scene.person('X', sex, parent)
  scene.link('C', 'X', linkType)
  return scene
}
const born = (date: DateSpec): FactSpecs => ({ BIRT: date })

describe('parent age at the birth', () => {
  const at = (years: number, limit: number) => [{ targetId: 'C', personId: 'C', field: 'birth', params: { parent: 'Jan X', years, limit } }]
  // The age in days from a parent born on 1 January 1880 to the child's birth.
  const ofDays = (ruleId: string, sex: string, days: number, params: Record<string, number>, found: Partial<EmittedFinding>[]) =>
    [`${ruleId}: ${days} days`, ruleId, childOf(born(plusDays('1880-01-01', days)), sex, born('1880-01-01')), params, found] as const
  const cases: (readonly [what: string, ruleId: string, scene: RuleScene, params: Record<string, number>, found: Partial<EmittedFinding>[]])[] = [
    // 13.95 years are 5,095.1 days: shown as 13.9 and 14.0 on either side.
    ofDays('parent.age.mother.min', 'F', 5_095, {}, at(13.9, 14)),
    ofDays('parent.age.mother.min', 'F', 5_096, {}, []),
    ofDays('parent.age.mother.min', 'F', 5_460, { years: 15 }, at(14.9, 15)),
    ofDays('parent.age.mother.min', 'F', 5_461, { years: 15 }, []),
    ['a mother on her 14th birthday', 'parent.age.mother.min', childOf(born('1900-06-01'), 'F', born('1886-06-01')), {}, []],
    ['a mother a day short of 14, shown as 14.0', 'parent.age.mother.min', childOf(born('1900-05-31'), 'F', born('1886-06-01')), {}, []],
    ['a mother 14 at most by the years of both births', 'parent.age.mother.min', childOf(born('1900'), 'F', born('1886')), {}, []],
    ['a mother born after a year', 'parent.age.mother.min', childOf(born('1840'), 'F', born(['after', '1830'])), {}, at(10, 14)],
    ['a mother born before a year', 'parent.age.mother.min', childOf(born('1840'), 'F', born(['before', '1830'])), {}, []],
    ['a young father under the mother rule', 'parent.age.mother.min', childOf(born('1890-01-01'), 'M', born('1880-01-01')), {}, []],
    ['a young mother by an adoptive link', 'parent.age.mother.min', childOf(born('1890-01-01'), 'F', born('1880-01-01'), 'adoptive'), {}, []],
    ['a young mother by a link of unknown type', 'parent.age.mother.min', childOf(born('1890-01-01'), 'F', born('1880-01-01'), 'unknown'), {}, at(10, 14)],
    ['a mother without a birth', 'parent.age.mother.min', childOf(born('1890-01-01'), 'F', { DEAT: '1950-01-01' }), {}, []],
    ['a child without a birth', 'parent.age.mother.min', childOf({ CHR: '1890-01-01' }, 'F', born('1880-01-01')), {}, []],
    ofDays('parent.age.father.min', 'M', 5_095, {}, at(13.9, 14)),
    ofDays('parent.age.father.min', 'M', 5_096, {}, []),
    ofDays('parent.age.father.min', 'F', 5_095, {}, []),
    // 55.05 years are 20,106.6 days, 80.05 years 29,237.7.
    ofDays('parent.age.mother.max', 'F', 20_107, {}, at(55.1, 55)),
    ofDays('parent.age.mother.max', 'F', 20_106, {}, []),
    ofDays('parent.age.mother.max', 'M', 20_107, {}, []),
    ['a mother 55 at least by the years of both births', 'parent.age.mother.max', childOf(born('1856'), 'F', born('1800')), {}, []],
    ['a mother born before a year, at least 56', 'parent.age.mother.max', childOf(born('1900-01-01'), 'F', born(['before', '1844'])), {}, at(56, 55)],
    ofDays('parent.age.father.max', 'M', 29_238, {}, at(80.1, 80)),
    ofDays('parent.age.father.max', 'M', 29_237, {}, []),
    ofDays('parent.age.father.max', 'M', 25_586, { years: 70 }, at(70.1, 70)),
    ofDays('parent.age.father.max', 'M', 25_585, { years: 70 }, []),
  ]
  it.each(cases)('%s', async (_what, ruleId, scene, params, found) => {
    expect(await ruleFindings(ruleId, scene, params)).toEqual(like(found))
  })
})

describe('birth after a parent’s death', () => {
  const out = [{ targetId: 'C', personId: 'C', field: 'birth', params: { parent: 'Jan X' } }]
  const died = (date: DateSpec): FactSpecs => ({ BIRT: '1850-01-01', DEAT: date })
  const cases: [what: string, ruleId: string, scene: RuleScene, params: Record<string, number>, found: typeof out][] = [
    ['a child born the day after the mother died', 'child.after.mother.death', childOf(born('1900-01-02'), 'F', died('1900-01-01')), {}, out],
    ['a child born the day the mother died', 'child.after.mother.death', childOf(born('1900-01-01'), 'F', died('1900-01-01')), {}, []],
    ['a child born after the year the mother died in', 'child.after.mother.death', childOf(born('1900-01-01'), 'F', died('1899')), {}, out],
    ['a child born on its last day', 'child.after.mother.death', childOf(born('1899-12-31'), 'F', died('1899')), {}, []],
    ['a child born about a year after it', 'child.after.mother.death', childOf(born(['about', '1900']), 'F', died('1898-12-31')), {}, out],
    ['a child who may be born before it', 'child.after.mother.death', childOf(born(['about', '1900']), 'F', died('1899-01-01')), {}, []],
    ['a mother who died after a year', 'child.after.mother.death', childOf(born('1950-01-01'), 'F', died(['after', '1899'])), {}, []],
    ['a child born after the father died, under the mother rule', 'child.after.mother.death', childOf(born('1950-01-01'), 'M', died('1900-01-01')), {}, []],
    ['a child born after an adoptive mother died', 'child.after.mother.death', childOf(born('1950-01-01'), 'F', died('1900-01-01'), 'adoptive'), {}, []],
    // Nine months of 30.44 days are 273.96 days, a hundred 3,044.
    ['a child born 274 days after the father died', 'child.after.father.death', childOf(born(plusDays('1900-01-01', 274)), 'M', died('1900-01-01')), {}, out],
    ['a child born 273 days after the father died', 'child.after.father.death', childOf(born(plusDays('1900-01-01', 273)), 'M', died('1900-01-01')), {}, []],
    ['a child born 3,045 days after, with a hundred months', 'child.after.father.death', childOf(born(plusDays('1900-01-01', 3_045)), 'M', died('1900-01-01')), { months: 100 }, out],
    ['a child born 3,044 days after, with a hundred months', 'child.after.father.death', childOf(born(plusDays('1900-01-01', 3_044)), 'M', died('1900-01-01')), { months: 100 }, []],
    ['a child born the day after, with no months', 'child.after.father.death', childOf(born('1900-01-02'), 'M', died('1900-01-01')), { months: 0 }, out],
    ['a child born five months after', 'child.after.father.death', childOf(born('1900-06-01'), 'M', died('1900-01-01')), {}, []],
    ['a child born ten months after', 'child.after.father.death', childOf(born('1900-11-01'), 'M', died('1900-01-01')), {}, out],
    ['a child born long after the mother died, under the father rule', 'child.after.father.death', childOf(born('1950-01-01'), 'F', died('1900-01-01')), {}, []],
    ['a child born long after by a link of unknown type', 'child.after.father.death', childOf(born('1950-01-01'), 'M', died('1900-01-01'), 'unknown'), {}, out],
  ]
  it.each(cases)('%s', async (_what, ruleId, scene, params, found) => {
    expect(await ruleFindings(ruleId, scene, params)).toEqual(like(found))
  })
})

/** A child C with parents of the given sexes and link types. */
function parents(...links: [sex: string, type: string][]) {
  const scene = new RuleScene()
  scene.person('C', 'U')
  for (const [i, [sex, type]] of links.entries()) {
    scene.person(`X${i}`, sex)
    scene.link('C', `X${i}`, type)
  }
  return scene
}

describe('parents.too.many.biological', () => {
  const cases: [what: string, scene: RuleScene, found: Partial<EmittedFinding>[]][] = [
    ['two biological parents', parents(['M', 'biological'], ['F', 'biological']), []],
    ['three biological parents', parents(['M', 'biological'], ['F', 'biological'], ['M', 'biological']), [{ field: 'parents', params: { n: 3 } }]],
    ['two biological parents and one of unknown link', parents(['M', 'biological'], ['F', 'biological'], ['M', 'unknown']), []],
    ['three biological parents and a step parent', parents(['M', 'biological'], ['F', 'biological'], ['M', 'biological'], ['F', 'step']), [{ params: { n: 3 } }]],
  ]
  it.each(cases)('%s', async (_what, scene, found) => {
    expect((await ruleFindings('parents.too.many.biological', scene)).filter((f) => f.personId === 'C')).toEqual(like(found))
  })
})

describe('sex.vs.role', () => {
  const cases: [what: string, scene: RuleScene, found: Partial<EmittedFinding>[]][] = [
    ['a father and a mother', parents(['M', 'biological'], ['F', 'biological']), []],
    ['two fathers', parents(['M', 'biological'], ['M', 'biological']), [{ field: 'parents', params: { sex: 'M' } }]],
    ['two mothers, one by a link of unknown type', parents(['F', 'biological'], ['F', 'unknown']), [{ params: { sex: 'F' } }]],
    ['a father and an adoptive father', parents(['M', 'biological'], ['M', 'adoptive']), []],
    ['a father and a parent of unknown sex', parents(['M', 'biological'], ['U', 'biological']), []],
    ['two of each, fathers first', parents(['F', 'biological'], ['F', 'biological'], ['M', 'biological'], ['M', 'biological']), [{ params: { sex: 'M' } }, { params: { sex: 'F' } }]],
  ]
  it.each(cases)('%s', async (_what, scene, found) => {
    expect(await ruleFindings('sex.vs.role', scene)).toEqual(like(found))
  })
})

describe('cycle.detected', () => {
  /** Persons A, B, … each a child of the next by the given link types. */
  function line(types: string[], back?: string) {
    const scene = new RuleScene()
    const ids = Array.from({ length: types.length + 1 }, (_, i) => String.fromCharCode(65 + i))
    for (const id of ids) scene.person(id, 'U')
    types.forEach((type, i) => scene.link(ids[i], ids[i + 1], type))
    if (back) scene.link(ids.at(-1)!, ids[0], back)
    return scene
  }
  const cases: [what: string, scene: RuleScene, cycle: string[]][] = [
    ['a line of three generations', line(['biological', 'biological']), []],
    ['a parent who is also the child', line(['biological'], 'biological'), ['A', 'B']],
    ['a great-grandparent who is the great-grandchild, by any link', line(['biological', 'adoptive'], 'foster'), ['A', 'B', 'C']],
    ['a diamond of two lines to one ancestor', (() => {
      const scene = line(['biological', 'biological'])
      scene.person('D', 'U')
      scene.link('A', 'D')
      scene.link('D', 'C')
      return scene
    })(), []],
  ]
  it.each(cases)('%s', async (_what, scene, cycle) => {
    const found = await ruleFindings('cycle.detected', scene)
    expect(found.map((f) => f.personId)).toEqual(cycle)
    expect(found.every((f) => f.field === 'parents')).toBe(true)
  })
})
