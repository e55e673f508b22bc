import { describe, expect, it } from 'vitest'
import { nameForms, participantNameForm } from './protectedNameForms'

describe('nameForms', () => {
  it.each([
    [
      'given names, prefix and surname',
      { given: 'Jan Pieter', prefix: 'van', surname: 'Dijk' },
      ['Jan Pieter van Dijk', 'Jan Pieter Dijk', 'Dijk, Jan Pieter', 'van Dijk, Jan Pieter', 'Jan van Dijk', 'Pieter van Dijk'],
    ],
    [
      'nickname, patronymic and suffix',
      { given: 'Sjoerd', nickname: 'Sjoerdje', patronymic: 'Douwes', surname: 'Bosma', suffix: 'jr.' },
      ['Sjoerd Bosma', 'Bosma, Sjoerd', 'Sjoerdje Bosma', 'Sjoerd Douwes Bosma', 'Sjoerd Douwes', 'Sjoerd Bosma jr.'],
    ],
    ['a patronymic without surname', { given: 'Sjoerd', patronymic: 'Douwes' }, ['Sjoerd Douwes']],
    ['only a given name', { given: 'Trijntje' }, []],
    ['only a surname with its prefix', { prefix: 'de', surname: 'Vries' }, ['de Vries']],
    ['a short surname', { given: 'Bo', surname: 'Li' }, ['Bo Li', 'Li, Bo']],
    ['a prefix without surname gives no comma form', { given: 'Jan', prefix: 'van' }, ['Jan van']],
    ['blank parts count as empty', { given: '  ', prefix: ' ', surname: ' Dijk ', nickname: '' }, []],
  ])('%s', (_case, name, forms) => {
    expect(nameForms(name).sort()).toEqual(forms.sort())
  })
})

describe('participantNameForm', () => {
  it.each([
    ['  Jan van Dijk ', 'Jan van Dijk'],
    ['Jan', null],
    ['A B', null],
    ['Al B', 'Al B'],
    [null, null],
  ])('takes %j as %j', (text, form) => {
    expect(participantNameForm(text)).toBe(form)
  })
})
