import { describe, expect, it } from 'vitest'
import { FormMatcher, normaliseForm, replaceMatches } from './formMatcher'

const found = (forms: string[], text: string) => new FormMatcher(forms.map(normaliseForm)).matches(text).map((hit) => text.slice(hit.start, hit.end))

describe('FormMatcher', () => {
  it.each([
    ['any case', ['Jan van Dijk'], 'Brief van JAN VAN DIJK en jan van dijk.', ['JAN VAN DIJK', 'jan van dijk']],
    ['any run of white space for a blank', ['Jan van Dijk'], 'Jan  van\n\tDijk', ['Jan  van\n\tDijk']],
    ['not inside a longer word', ['Jan van Dijk'], 'Jan van Dijkstra, Jan van Dijk2, xJan van Dijk', []],
    ['beside punctuation', ['Jan van Dijk'], '(Jan van Dijk), "Jan van Dijk"', ['Jan van Dijk', 'Jan van Dijk']],
    ['accented letters are letters', ['Jan van Dijk'], 'éJan van Dijk Jan van Dijké', []],
    ['the longest form at a place first', ['Jan van Dijk', 'Jan van Dijk jr.', 'van Dijk, Jan'], 'Jan van Dijk jr. en van Dijk, Jan', ['Jan van Dijk jr.', 'van Dijk, Jan']],
    ['a shorter form when the longer runs on into a word', ['Jan van Dijk', 'Jan van Dijk jr'], 'Jan van Dijk jra', ['Jan van Dijk']],
    ['one after the other, never overlapping', ['Jan Smit', 'Smit Jansen'], 'Jan Smit Jansen', ['Jan Smit']],
    ['letters beyond the first plane', ['𝒜nna Bos'], 'Bij 𝒜NNA BOS thuis', ['𝒜NNA BOS']],
    ['no forms', [], 'Jan van Dijk', []],
  ])('matches %s', (_case, forms, text, hits) => {
    expect(found(forms, text)).toEqual(hits)
  })

  it('names the form that matched, and replaces matches in place', () => {
    const matcher = new FormMatcher(['jan van dijk', 'anna bos'])
    const text = 'Anna  Bos trouwde met JAN van Dijk.'
    const hits = matcher.matches(text)
    expect(hits.map((hit) => hit.form)).toEqual(['anna bos', 'jan van dijk'])
    expect(replaceMatches(text, hits, (hit) => `<${hit.form}>`)).toBe('<anna bos> trouwde met <jan van dijk>.')
  })

  it('normalises forms: trimmed, single blanks, lowercase', () => {
    expect(normaliseForm('  Jan \t VAN\nDijk ')).toBe('jan van dijk')
  })
})
