import { describe, expect, it } from 'vitest'
import type { EmittedFinding } from '../checkModel'
import { plusDays, ruleFindings, RuleScene, type DateSpec, type FactSpecs } from '../testing/ruleScene'

const like = (found: Partial<EmittedFinding>[]) => found.map((finding) => expect.objectContaining(finding))

/** P's occupation on `date`, with W taking part. */
function witnessed(date: DateSpec, witness: FactSpecs) {
  const scene = new RuleScene()
  scene.person('P', 'M')
  scene.person('W', 'M', witness)
  scene.takesPart(scene.fact('person', 'P', 'OCCU', date), 'W')
  return scene
}

describe('witness.alive', () => {
  const out = [{ targetType: 'fact' as const, targetId: 'f2', personId: 'P', field: 'fact:f2', params: { witness: 'Jan W', type: 'OCCU' } }]
  const cases: [what: string, scene: RuleScene, found: Partial<EmittedFinding>[]][] = [
    ['a witness who died the day before', witnessed('1900-01-01', { DEAT: '1899-12-31' }), out],
    ['a witness who died that day', witnessed('1900-01-01', { DEAT: '1900-01-01' }), []],
    ['a witness born the day after', witnessed('1900-01-01', { BIRT: '1900-01-02' }), out],
    ['a witness born that day', witnessed('1900-01-01', { BIRT: '1900-01-01' }), []],
    ['a witness who died in the year of the event', witnessed('1900', { DEAT: '1900-06-01' }), []],
    ['a witness who died about a year before it', witnessed('1900-01-01', { DEAT: ['about', '1899'] }), []],
    ['an event with a text date', witnessed(['text', null], { DEAT: '1800-01-01' }), []],
    ['a witness without dates', witnessed('1900-01-01', {}), []],
  ]
  it.each(cases)('%s', async (_what, scene, found) => {
    expect(await ruleFindings('witness.alive', scene)).toEqual(like(found))
  })
})

describe('witness.age.min', () => {
  const at = (years: number, limit: number) => [{ targetType: 'fact' as const, targetId: 'f2', personId: 'P', field: 'fact:f2', params: { witness: 'Jan W', years, limit } }]
  // 11.95 years are 4,364.7 days: shown as 11.9 and 12.0 on either side.
  const bornBefore = (days: number) => ({ BIRT: plusDays('1900-01-01', -days) })
  const cases: [what: string, scene: RuleScene, params: Record<string, number>, found: Partial<EmittedFinding>[]][] = [
    ['a witness born that day', witnessed('1900-01-01', bornBefore(0)), {}, at(0, 12)],
    ['a witness born the day after', witnessed('1900-01-01', bornBefore(-1)), {}, []],
    ['a witness born 4,364 days before', witnessed('1900-01-01', bornBefore(4_364)), {}, at(11.9, 12)],
    ['a witness born 4,365 days before', witnessed('1900-01-01', bornBefore(4_365)), {}, []],
    ['a witness on his 12th birthday', witnessed('1900-03-01', { BIRT: '1888-03-01' }), {}, []],
    ['a witness at most 12.6 by the event year', witnessed('1900', { BIRT: '1888-06-01' }), {}, []],
    ['a witness under a higher limit', witnessed('1900-01-01', bornBefore(5_095)), { years: 14 }, at(13.9, 14)],
    ['a witness on that limit', witnessed('1900-01-01', bornBefore(5_096)), { years: 14 }, []],
    ['a witness without a birth', witnessed('1900-01-01', { DEAT: '1950-01-01' }), {}, []],
    ['an event with a text date', witnessed(['text', null], bornBefore(0)), {}, []],
  ]
  it.each(cases)('%s', async (_what, scene, params, found) => {
    expect(await ruleFindings('witness.age.min', scene, params)).toEqual(like(found))
  })
})

describe('fact.missing.source', () => {
  function sourced(facts: FactSpecs, cite?: 'fact' | 'person') {
    const scene = new RuleScene()
    scene.person('P', 'M', facts)
    if (cite) scene.cite(cite, cite === 'fact' ? 'f1' : 'P')
    return scene
  }
  const cases: [what: string, scene: RuleScene, found: Partial<EmittedFinding>[]][] = [
    ['a birth without a citation', sourced({ BIRT: '1900' }), [{ targetType: 'fact', targetId: 'f1', field: 'fact:f1', params: { type: 'BIRT' } }]],
    ['a cited birth', sourced({ BIRT: '1900' }, 'fact'), []],
    ['a birth of a cited person', sourced({ BIRT: '1900' }, 'person'), []],
    ['each sourced type, in order', sourced({ CHR: '1900', BAPM: '1900', DEAT: '1950', BURI: '1950', MARR: '1925' }), ['CHR', 'BAPM', 'DEAT', 'BURI', 'MARR'].map((type) => ({ params: { type } }))],
    ['an occupation without a citation', sourced({ OCCU: '1920' }), []],
    ['a birth with a text date', sourced({ BIRT: ['text', null] }), []],
  ]
  it.each(cases)('%s', async (_what, scene, found) => {
    expect(await ruleFindings('fact.missing.source', scene)).toEqual(like(found))
  })
})

describe('registration.vs.event', () => {
  function registered(facts: FactSpecs, type: string, date: DateSpec) {
    const scene = new RuleScene()
    scene.person('P', 'M', facts)
    scene.fact('person', 'P', `EVEN:${type}`, date)
    return scene
  }
  const birth = (days: number, type = 'Birth registration') => registered({ BIRT: '1900-01-01' }, type, plusDays('1900-01-01', days))
  const out = (days: number, factId = 'f2') => [{ targetType: 'fact' as const, targetId: factId, field: `fact:${factId}`, params: { days } }]
  const cases: [what: string, scene: RuleScene, params: Record<string, number>, found: Partial<EmittedFinding>[]][] = [
    ['a registration three days after the birth', birth(3), {}, []],
    ['a registration four days after the birth', birth(4), {}, out(3)],
    ['a registration on the day of the birth', birth(0), {}, []],
    ['a registration the day before the birth', birth(-1), {}, out(3)],
    ['a registration the day after, with no days allowed', birth(1), { days: 0 }, out(0)],
    ['a registration on the day, with no days allowed', birth(0), { days: 0 }, []],
    ['a registration ten days after, with ten allowed', birth(10), { days: 10 }, []],
    ['a registration in capitals', birth(4, 'BIRTH REGISTRATION'), {}, out(3)],
    ['a registration three days after a birth year ends', registered({ BIRT: '1900' }, 'Birth registration', '1901-01-03'), {}, []],
    ['a registration four days after it', registered({ BIRT: '1900' }, 'Birth registration', '1901-01-04'), {}, out(3)],
    ['a registration in the year of the birth', registered({ BIRT: '1900-06-01' }, 'Birth registration', '1900'), {}, []],
    ['a registration after a day, with no end', registered({ BIRT: '1900-01-01' }, 'Birth registration', ['after', '1900-02-01']), {}, []],
    ['a death registration four days after the death', registered({ BIRT: '1800-01-01', DEAT: '1900-01-01' }, 'Death registration', '1900-01-05'), {}, out(3, 'f3')],
    ['a death registration three days after it', registered({ BIRT: '1800-01-01', DEAT: '1900-01-01' }, 'Death registration', '1900-01-04'), {}, []],
    ['a death registration without a death', registered({ BIRT: '1800-01-01' }, 'Death registration', '1900-01-04'), {}, []],
    ['a custom event that registers nothing', registered({ BIRT: '1800-01-01' }, 'Kermis', '1900-01-04'), {}, []],
  ]
  it.each(cases)('%s', async (_what, scene, params, found) => {
    expect(await ruleFindings('registration.vs.event', scene, params)).toEqual(like(found))
  })
})
