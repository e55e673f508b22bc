// @vitest-environment jsdom
import { describe, expect, it } from 'vitest'
import { noteText } from './noteText'

describe('the text of a note', () => {
  it.each([
    ['plain text', 'Geboren te Dokkum, zie akte 12.', 'Geboren te Dokkum, zie akte 12.'],
    ['a comparison that is no tag', 'a < b en c > d', 'a < b en c > d'],
    ['paragraphs and line breaks', '<p>Eerste regel<br>tweede regel</p><p>Nieuwe alinea</p>', 'Eerste regel\ntweede regel\nNieuwe alinea'],
    ['inline markup and entities', '<b>Jan</b> &amp; <i>Grietje</i> &eacute;&#233;&#xE9; &lt;x&gt;', 'Jan & Grietje ééé <x>'],
    ['an entity alone', 'Smit &amp; Zn.', 'Smit & Zn.'],
    ['a script, which is dropped, not run', '<p>Tekst</p><script>window.ran = true</script>', 'Tekst'],
    ['an image, which is dropped', 'Zie <img src="x" onerror="window.ran = true">foto', 'Zie foto'],
  ])('%s', (_case, stored, shown) => {
    expect(noteText(stored)).toBe(shown)
    expect((window as { ran?: boolean }).ran).toBeUndefined()
  })
})
