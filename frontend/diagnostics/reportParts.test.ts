import { describe, expect, it } from 'vitest'
import { attachmentRoom, mimeTypeOf, pastedFileName, reportTitleFromText } from './reportParts'

describe('report parts', () => {
  it.each([
    ['ten short words take the first eight and a mark', 'a b c d e f g h i j', 'a b c d e f g h…'],
    ['eight words stay as they are', '  one two three four five six seven eight \nsecond line', 'one two three four five six seven eight'],
    ['a long word is cut at 79 letters', 'x'.repeat(100), `${'x'.repeat(79)}…`],
    ['80 letters fit', 'y'.repeat(80), 'y'.repeat(80)],
    ['blank text gives no title', '   ', ''],
  ])('%s', (_name, description, title) => {
    expect(reportTitleFromText(description)).toBe(title)
  })

  it.each([
    ['shot.PNG', 'image/png'],
    ['a.jpeg', 'image/jpeg'],
    ['tree.ged', 'text/plain'],
    ['notes.log', 'text/plain'],
    ['data.json', 'application/json'],
    ['archive.zip', 'application/octet-stream'],
    ['no-extension', 'application/octet-stream'],
    ['a.constructor', 'application/octet-stream'],
  ])('%s is sent as %s', (name, type) => {
    expect(mimeTypeOf(name)).toBe(type)
  })

  it('names pasted images by their number and type', () => {
    expect(pastedFileName('screenshot', 1, 'image/png')).toBe('screenshot-1.png')
    expect(pastedFileName('screenshot', 2, 'image/jpeg')).toBe('screenshot-2.jpg')
    expect(pastedFileName('screenshot', 3, '')).toBe('screenshot-3.png')
  })

  it('counts the screenshot as one attachment while it goes along', () => {
    expect(attachmentRoom(0, true)).toBe(2)
    expect(attachmentRoom(2, true)).toBe(0)
    expect(attachmentRoom(2, false)).toBe(1)
    expect(attachmentRoom(3, true)).toBe(0)
  })
})
