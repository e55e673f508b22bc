import { describe, expect, it } from 'vitest'
import { acceleratorOfEvent, displayAccelerator, normaliseAccelerator, type KeyLike } from './accelerators'

const key = (name: string, held: Partial<Omit<KeyLike, 'key'>> = {}): KeyLike => ({
  key: name,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...held,
})

describe('acceleratorOfEvent', () => {
  it.each([
    ['a bare modifier', key('Shift', { shiftKey: true }), null],
    ['Control alone', key('Control', { ctrlKey: true }), null],
    ['a letter with Ctrl', key('z', { ctrlKey: true }), 'Ctrl+Z'],
    ['the Meta key as Ctrl', key('s', { metaKey: true }), 'Ctrl+S'],
    ['modifiers in fixed order', key('N', { shiftKey: true, ctrlKey: true }), 'Ctrl+Shift+N'],
    ['all three', key('1', { altKey: true, ctrlKey: true, shiftKey: true }), 'Ctrl+Alt+Shift+1'],
    ['arrow names', key('ArrowLeft', { altKey: true }), 'Alt+Left'],
    ['the space bar', key(' '), 'Space'],
    ['Escape', key('Escape'), 'Esc'],
    ['a long key name as it stands', key('F9'), 'F9'],
    ['the produced character', key('!', { shiftKey: true }), 'Shift+!'],
  ])('%s', (_, event, expected) => {
    expect(acceleratorOfEvent(event)).toBe(expected)
  })
})

describe('normaliseAccelerator', () => {
  it.each([
    ['shift+ctrl+n', 'Ctrl+Shift+N'],
    [' Command + Option + k ', 'Ctrl+Alt+K'],
    ['meta+s', 'Ctrl+S'],
    ['Control+Hyper+Home', 'Ctrl+Home'],
    ['Ctrl+=', 'Ctrl+='],
    ['Ctrl+,', 'Ctrl+,'],
    ['option+Left', 'Alt+Left'],
  ])('%s', (written, canonical) => {
    expect(normaliseAccelerator(written)).toBe(canonical)
  })
})

describe('displayAccelerator', () => {
  it.each([
    ['Ctrl+Shift+N', false, 'Ctrl+Shift+N'],
    ['Ctrl+Shift+N', true, '⇧⌘N'],
    ['Ctrl+Alt+Shift+1', true, '⌥⇧⌘1'],
    ['Alt+Left', true, '⌥←'],
    ['Home', true, 'Home'],
  ])('%s on a Mac %s', (accelerator, mac, shown) => {
    expect(displayAccelerator(accelerator, mac)).toBe(shown)
  })
})
