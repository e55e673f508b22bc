import { describe, expect, it } from 'vitest'
import { KeptNameWords, type NameRow } from './keptNameWords'

const row = (id: string, given: string | null, surname: string | null = null, nickname: string | null = null): NameRow => [id, given, surname, nickname]

const readWhole = (rows: readonly NameRow[]) => {
  const words = new KeptNameWords()
  words.load(rows)
  return words.ordered().words
}

describe('the kept name words', () => {
  it('keep a word while any name field uses it and let it go with the last', () => {
    const rows = [row('a', 'Sjoerd', 'Hoekstra'), row('b', 'Anna Sjoerdje', 'Hoekstra', 'Ans')]
    const words = new KeptNameWords()
    words.load(rows)
    expect(words.ordered().words).toEqual(['anna', 'hoekstra', 'sjoerd', 'sjoerdje'])

    words.refresh(['a'], [row('a', 'Sjoerd', 'Wiersma')])
    expect(words.words).toEqual(['anna', 'hoekstra', 'sjoerd', 'sjoerdje', 'wiersma'])
    words.refresh(['b'], [])
    expect(words.words).toEqual(['sjoerd', 'wiersma'])
    // A row that gives nothing any more, and one that was never seen.
    words.refresh(['a', 'c'], [row('a', 'Jan', null, 'Bo'), row('c', 'Müller-Lüdenscheid')])
    expect(words.words).toEqual(['ludenscheid', 'muller'])
  })

  it('end as a whole read of the same rows ends, after any run of changes', () => {
    // A fixed pseudo-random run over few rows and few names, so words are shared, repeated and dropped.
    const names = ['Jan', 'Jansen', 'Janssen', 'Hoekstra', 'de Vries', 'Vries', 'Anne Marie', 'Zoë', null]
    let seed = 7
    const next = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n)
    const stored = new Map<string, NameRow>()
    const words = new KeptNameWords()
    for (let step = 0; step < 400; step++) {
      const ids = Array.from({ length: 1 + next(3) }, () => `n${next(12)}`)
      for (const id of ids) {
        if (next(4) === 0) stored.delete(id)
        else stored.set(id, row(id, names[next(names.length)], names[next(names.length)], names[next(names.length)]))
      }
      words.refresh(ids, [...stored.values()].filter(([id]) => ids.includes(id)))
      expect(words.words, `step ${step}`).toEqual(readWhole([...stored.values()]))
    }
  })
})
