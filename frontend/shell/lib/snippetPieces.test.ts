import { describe, expect, it } from 'vitest'
import { snippetPieces } from './snippetPieces'

describe('snippet pieces', () => {
  it('mark the text between the two control characters and drop empty pieces', () => {
    expect(snippetPieces('\u0001Jan\u0002 de \u0001Vries\u0002…')).toEqual([
      { text: 'Jan', marked: true },
      { text: ' de ', marked: false },
      { text: 'Vries', marked: true },
      { text: '…', marked: false },
    ])
    expect(snippetPieces('geen treffer')).toEqual([{ text: 'geen treffer', marked: false }])
  })
})
