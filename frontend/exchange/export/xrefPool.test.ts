import { describe, expect, it } from 'vitest'
import { XrefPool, type XrefLetter } from './xrefPool'

type Step = ['reserve', string] | ['claim', string, XrefLetter] | ['draw', XrefLetter]

function run(steps: readonly Step[], v7 = false): string[] {
  const pool = new XrefPool(v7)
  const given: string[] = []
  for (const step of steps) {
    if (step[0] === 'reserve') pool.reserve([step[1]])
    else if (step[0] === 'claim') given.push(pool.claim(step[1], step[2]))
    else given.push(pool.draw(step[1]))
  }
  return given
}

describe('XrefPool', () => {
  it.each<[string, Step[], string[]]>([
    ['a stored identifier is kept once, the second record draws', [['claim', 'I5', 'I'], ['claim', 'I5', 'I']], ['I5', 'I1']],
    ['a drawn one is not claimed again by a stored one', [['draw', 'I'], ['claim', 'I1', 'I']], ['I1', 'I2']],
    ['a stored one past the counter is kept', [['draw', 'I'], ['claim', 'I2', 'I']], ['I1', 'I2']],
    ['a reserved one is passed over when drawing', [['reserve', 'I1'], ['draw', 'I'], ['claim', 'I1', 'I']], ['I2', 'I1']],
    ['a value passed over may still be claimed once', [['reserve', 'F1'], ['draw', 'F'], ['claim', 'F1', 'F'], ['claim', 'F1', 'F']], ['F2', 'F1', 'F3']],
    ['another letter\'s identifier on a record keeps its letter, and blocks that letter\'s drawing', [['claim', 'I1', 'F'], ['draw', 'I'], ['draw', 'F']], ['I1', 'I2', 'F1']],
    ['a leading zero is not the drawn form: I01 and I1 are two identifiers', [['claim', 'I01', 'I'], ['draw', 'I'], ['claim', 'I01', 'I']], ['I01', 'I1', 'I2']],
    ['a small letter is not the drawn form', [['claim', 'i1', 'I'], ['draw', 'I']], ['i1', 'I1']],
    ['a zero is not the drawn form', [['claim', 'I0', 'I'], ['claim', 'I0', 'I']], ['I0', 'I1']],
    ['fifteen digits are a number, sixteen a text, each claimed once', [['claim', 'I999999999999999', 'I'], ['claim', 'I999999999999999', 'I'], ['claim', 'I1000000000000000', 'I'], ['claim', 'I1000000000000000', 'I']], ['I999999999999999', 'I1', 'I1000000000000000', 'I2']],
    ['blanks around a stored one are dropped, a blank one draws', [['claim', ' I4 ', 'I'], ['claim', 'I4', 'I'], ['claim', '  ', 'I']], ['I4', 'I1', 'I2']],
    ['a text identifier is kept once', [['reserve', 'X'], ['claim', 'X', 'S'], ['claim', 'X', 'S']], ['X', 'S1']],
  ])('%s', (_, steps, expected) => {
    expect(run(steps)).toEqual(expected)
  })

  it('keeps only what the version can write', () => {
    expect(run([['claim', 'a-b', 'I']], true)).toEqual(['I1'])
    expect(run([['claim', 'a-b', 'I']], false)).toEqual(['a-b'])
    expect(run([['claim', 'I7', 'I']], true)).toEqual(['I7'])
  })
})
