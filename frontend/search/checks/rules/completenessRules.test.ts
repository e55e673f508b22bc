import { describe, expect, it } from 'vitest'
import type { EmittedFinding } from '../checkModel'
import { ruleFindings, RuleScene } from '../testing/ruleScene'

const like = (found: Partial<EmittedFinding>[]) => found.map((finding) => expect.objectContaining(finding))

describe('fields.required', () => {
  function named(given: string | null, surname: string | null, sex = 'M') {
    const scene = new RuleScene()
    scene.person('P', sex, { DEAT: '1900' })
    scene.rows.names[0] = ['P', given, surname, 1, 0, 'n-P']
    return scene
  }
  const missing = (...fields: [field: string, entry: string][]) => fields.map(([field, entry]) => ({ targetId: 'P', field, params: { field: entry } }))
  const cases: [what: string, scene: RuleScene, fields: string, found: Partial<EmittedFinding>[]][] = [
    ['a full name', named('Jan', 'Smit'), 'given,surname', []],
    ['no surname', named('Jan', null), 'given,surname', missing(['name', 'surname'])],
    ['an empty given name', named('', 'Smit'), 'given,surname', missing(['name', 'given'])],
    ['entries with blanks, empty and unknown ones', named(null, 'Smit', 'U'), ' sex , ,given, colour', missing(['sex', 'sex'], ['name', 'given'])],
    ['vitals, of which only the birth is missing', named('Jan', 'Smit'), 'birth,death', missing(['birth', 'birth'])],
  ]
  it.each(cases)('%s', async (_what, scene, fields, found) => {
    expect(await ruleFindings('fields.required', scene, { fields })).toEqual(like(found))
  })
})

describe('person.isolated', () => {
  const cases: [what: string, relate: (scene: RuleScene) => void, found: Partial<EmittedFinding>[]][] = [
    ['a person on their own', () => {}, [{ targetId: 'P', personId: 'P', params: {} }]],
    ['a person with a parent', (scene) => scene.link('P', 'Q'), []],
    ['a person with a child', (scene) => scene.link('Q', 'P'), []],
    ['a person in a relationship without a partner', (scene) => scene.rel('R', null, 'P'), []],
  ]
  it.each(cases)('%s', async (_what, relate, found) => {
    const scene = new RuleScene()
    scene.person('P', 'M')
    scene.person('Q', 'F')
    relate(scene)
    expect((await ruleFindings('person.isolated', scene)).filter((f) => f.personId === 'P')).toEqual(like(found))
  })
})
