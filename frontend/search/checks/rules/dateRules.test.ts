import { describe, expect, it } from 'vitest'
import { julianDay } from '@/records/dates'
import type { EmittedFinding } from '../checkModel'
import { plusDays, ruleFindings, RuleScene, type FactSpecs } from '../testing/ruleScene'

type Case = [what: string, facts: FactSpecs, found: Partial<EmittedFinding>[]]

const alone = (facts: FactSpecs, living: number | null = null) => {
  const scene = new RuleScene()
  scene.person('P', 'M', facts, living)
  return scene
}
const like = (found: Partial<EmittedFinding>[]) => found.map((finding) => expect.objectContaining(finding))

describe('date.order.vitals', () => {
  const out = (a: string, b: string) => ({ targetId: 'P', personId: 'P', field: b, params: { a, b } })
  const cases: Case[] = [
    ['a baptism the day before the birth', { BIRT: '1850-03-01', BAPM: '1850-02-28' }, [out('birth', 'baptism')]],
    ['a baptism on the day of the birth', { BIRT: '1850-03-01', BAPM: '1850-03-01' }, []],
    ['a death the day before the birth', { BIRT: '1850-03-01', DEAT: '1850-02-28' }, [out('birth', 'death')]],
    ['a death the day before the baptism', { CHR: '1850-03-01', DEAT: '1850-02-28' }, [out('baptism', 'death')]],
    ['a burial the day before the death', { DEAT: '1850-03-01', BURI: '1850-02-28' }, [out('death', 'burial')]],
    ['a cremation on the day of the death', { DEAT: '1850-03-01', CREM: '1850-03-01' }, []],
    ['a burial the day before the baptism', { BAPM: '1850-03-01', BURI: '1850-02-28' }, [out('baptism', 'burial')]],
    ['a burial before the birth, which is not compared', { BIRT: '1850-03-01', BURI: '1850-02-28' }, []],
    ['every broken pair in order', { BIRT: '1850-03-03', BAPM: '1850-03-02', DEAT: '1850-03-01' }, [out('birth', 'baptism'), out('birth', 'death'), out('baptism', 'death')]],
    // About, estimated and calculated dates widen by 365 days either side.
    ['a baptism 366 days before an about year', { BIRT: ['about', '1850'], BAPM: '1848-12-31' }, [out('birth', 'baptism')]],
    ['a baptism 365 days before an about year', { BIRT: ['about', '1850'], BAPM: '1849-01-01' }, []],
    ['a baptism 366 days before an estimated year', { BIRT: ['estimated', '1850'], BAPM: '1848-12-31' }, [out('birth', 'baptism')]],
    ['a baptism 365 days before a calculated year', { BIRT: ['calculated', '1850'], BAPM: '1849-01-01' }, []],
    ['a baptism 366 days after an about death', { DEAT: ['about', '1850'], BAPM: '1852-01-01' }, [out('baptism', 'death')]],
    ['a baptism 365 days after an about death', { DEAT: ['about', '1850'], BAPM: '1851-12-31' }, []],
    ['a baptism 366 days before an about day', { BIRT: ['about', '1850-03-01'], BAPM: plusDays('1850-03-01', -366) }, [out('birth', 'baptism')]],
    ['a baptism 365 days before an about day', { BIRT: ['about', '1850-03-01'], BAPM: plusDays('1850-03-01', -365) }, []],
    // A year or month means each of its days.
    ['a baptism year before the first day after it', { BIRT: '1851-01-01', BAPM: '1850' }, [out('birth', 'baptism')]],
    ['a baptism year ending on the birth day', { BIRT: '1850-12-31', BAPM: '1850' }, []],
    ['a baptism month before the first day after it', { BIRT: '1850-03-01', BAPM: '1850-02' }, [out('birth', 'baptism')]],
    ['a baptism month ending on the birth day', { BIRT: '1850-02-28', BAPM: '1850-02' }, []],
    ['a baptism in a leap February on its 29th day', { BIRT: '1852-02-29', BAPM: '1852-02' }, []],
    // Before and after leave the named date out; between spans both of its dates.
    ['a baptism the day before a birth after a year', { BIRT: ['after', '1850'], BAPM: '1850-12-31' }, [out('birth', 'baptism')]],
    ['a baptism the first day after that year', { BIRT: ['after', '1850'], BAPM: '1851-01-01' }, []],
    ['a birth on the first day of the year a baptism was before', { BIRT: '1850-01-01', BAPM: ['before', '1850'] }, [out('birth', 'baptism')]],
    ['a birth on the last day before it', { BIRT: '1849-12-31', BAPM: ['before', '1850'] }, []],
    ['a baptism the day before a birth between two years', { BIRT: ['between', '1850', '1852'], BAPM: '1849-12-31' }, [out('birth', 'baptism')]],
    ['a baptism after the death between two years', { DEAT: ['between', '1850', '1852'], BAPM: '1853-01-01' }, [out('baptism', 'death')]],
    ['a baptism on the last day of that span', { DEAT: ['between', '1850', '1852'], BAPM: '1852-12-31' }, []],
    ['a death in a period with no end', { DEAT: ['period', '1850', null], BAPM: '1900-01-01' }, []],
    ['a death in a period ending before the baptism', { DEAT: ['period', null, '1850'], BAPM: '1851-01-01' }, [out('baptism', 'death')]],
    ['a birth before a year, open towards the past', { BIRT: ['before', '1850'], DEAT: '1700-01-01' }, []],
  ]
  it.each(cases)('%s', async (_what, facts, found) => {
    expect(await ruleFindings('date.order.vitals', alone(facts))).toEqual(like(found))
  })
})

describe('death.before.last.fact', () => {
  const out = (type: string) => ({ targetType: 'fact' as const, personId: 'P', params: { type } })
  const cases: Case[] = [
    ['an occupation the day after the death', { DEAT: '1900-01-01', OCCU: '1900-01-02' }, [out('OCCU')]],
    ['an occupation on the day of the death', { DEAT: '1900-01-01', OCCU: '1900-01-01' }, []],
    ['a residence in the year of a death in it', { DEAT: '1900', RESI: '1900-06-01' }, []],
    ['a custom event after the death, by its custom type', { DEAT: '1900-01-01', 'EVEN:Kermis': '1901-01-01' }, [out('Kermis')]],
    ['a burial, cremation, probate and will after the death', { DEAT: '1900-01-01', BURI: '1901-01-01', CREM: '1901-01-01', PROB: '1901-01-01', WILL: '1901-01-01' }, []],
    ['a death registration after the death', { DEAT: '1900-01-01', 'EVEN:Death registration': '1901-01-01' }, []],
    ['an occupation after a death with no date', { OCCU: '1901-01-01' }, []],
  ]
  it.each(cases)('%s', async (_what, facts, found) => {
    expect(await ruleFindings('death.before.last.fact', alone(facts))).toEqual(like(found))
  })
})

describe('age.max', () => {
  // 110.05 years are 40,194.9 days: one more day is shown as 110.1, one fewer as 110.0.
  const cases: [what: string, facts: FactSpecs, living: number | null, params: Record<string, number>, found: Partial<EmittedFinding>[]][] = [
    ['a death 40,195 days after the birth', { BIRT: '1800-01-01', DEAT: plusDays('1800-01-01', 40_195) }, null, {}, [{ field: 'death', params: { years: 110.1, limit: 110 } }]],
    ['a death 40,194 days after the birth', { BIRT: '1800-01-01', DEAT: plusDays('1800-01-01', 40_194) }, null, {}, []],
    ['a death 110 years and two months after a birth year ends', { BIRT: '1790', DEAT: '1901-03-01' }, null, {}, [{ params: { years: 110.2, limit: 110 } }]],
    ['a death at most 111 years after a birth year, at least 110', { BIRT: '1790', DEAT: '1900-12-31' }, null, {}, []],
    ['a lower limit, one day past it', { BIRT: '1800-01-01', DEAT: plusDays('1800-01-01', 36_543) }, null, { years: 100 }, [{ params: { years: 100.1, limit: 100 } }]],
    ['a lower limit, on it', { BIRT: '1800-01-01', DEAT: plusDays('1800-01-01', 36_542) }, null, { years: 100 }, []],
    ['a living person born 40,195 days ago, against today', { BIRT: plusDays('2000-01-01', -40_195) }, 1, {}, [{ field: 'birth', params: { years: 110.1, limit: 110 } }]],
    ['a living person born 40,194 days ago', { BIRT: plusDays('2000-01-01', -40_194) }, 1, {}, []],
    ['a person who may be living, without a death', { BIRT: '1800-01-01' }, null, {}, []],
    ['a person not living, without a death', { BIRT: '1800-01-01' }, 0, {}, []],
    ['a death without a birth', { DEAT: '1950-01-01' }, null, {}, []],
  ]
  const today = julianDay({ year: 2000, month: 1, day: 1 })
  it.each(cases)('%s', async (_what, facts, living, params, found) => {
    expect(await ruleFindings('age.max', alone(facts, living), params, today)).toEqual(like(found))
  })
})

describe('date.future', () => {
  const today = julianDay({ year: 2000, month: 6, day: 15 })
  const cases: Case[] = [
    ['a fact the day after today', { OCCU: '2000-06-16' }, [{ params: { type: 'OCCU' } }]],
    ['a fact today', { OCCU: '2000-06-15' }, []],
    ['a fact in this year', { OCCU: '2000' }, []],
    ['a fact in next month', { RESI: '2000-07' }, [{ params: { type: 'RESI' } }]],
    ['a fact after today', { EDUC: ['after', '2000-06-15'] }, [{ params: { type: 'EDUC' } }]],
    ['a fact before a future year, open towards the past', { EDUC: ['before', '2100'] }, []],
  ]
  it.each(cases)('%s', async (_what, facts, found) => {
    expect(await ruleFindings('date.future', alone(facts), {}, today)).toEqual(like(found))
  })
})

describe('date.incomplete', () => {
  const cases: Case[] = [
    ['a birth to the day and a death to the month', { BIRT: '1850-03-01', DEAT: '1900-04' }, [{ field: 'death', params: { field: 'death' } }]],
    ['a birth year and a death about a day', { BIRT: '1850', DEAT: ['about', '1900-04-01'] }, [{ field: 'birth', params: { field: 'birth' } }]],
    ['a birth between two days', { BIRT: ['between', '1850-03-01', '1850-03-02'] }, [{ field: 'birth' }]],
    ['a baptism and burial by year only', { BAPM: '1850', BURI: '1900' }, []],
  ]
  it.each(cases)('%s', async (_what, facts, found) => {
    expect(await ruleFindings('date.incomplete', alone(facts))).toEqual(like(found))
  })
})
