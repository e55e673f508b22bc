import { describe, expect, it } from 'vitest'
import { splitNameText, type SplitName } from './splitNameText'

describe('splitNameText', () => {
  it.each<[string, SplitName]>([
    ['Jan van der Berg', { given: 'Jan', prefix: 'van der', surname: 'Berg' }],
    ['Jan van den Heuvel', { given: 'Jan', prefix: 'van den', surname: 'Heuvel' }],
    ["Anna 't Hart", { given: 'Anna', prefix: "'t", surname: 'Hart' }],
    ['van Berg', { given: null, prefix: 'van', surname: 'Berg' }],
    ['de la Rue', { given: null, prefix: 'de la', surname: 'Rue' }],
    ['Jan Berg', { given: 'Jan', prefix: null, surname: 'Berg' }],
    ['Jan Van Berg', { given: 'Jan Van', prefix: null, surname: 'Berg' }],
    ['Pieter de Vries van', { given: 'Pieter de Vries', prefix: null, surname: 'van' }],
    ['  Jan   Pieter\tvon  Berg ', { given: 'Jan Pieter', prefix: 'von', surname: 'Berg' }],
    ['Maria', { given: 'Maria' }],
    ['   ', {}],
  ])('splits %j', (typed, expected) => {
    expect(splitNameText(typed)).toEqual(expected)
  })
})
