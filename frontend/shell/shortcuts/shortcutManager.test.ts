import { describe, expect, it } from 'vitest'
import type { KeyLike } from './accelerators'
import { createShortcutManager } from './shortcutManager'

const press = (key: string, held: Partial<Omit<KeyLike, 'key'>> = {}): KeyLike => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...held,
})

describe('actionsFor', () => {
  it.each([
    ['aldfaer', {}, press('k', { ctrlKey: true }), []],
    ['modern', {}, press('k', { ctrlKey: true }), ['palette.open']],
    ['aldfaer', {}, press('y', { ctrlKey: true }), ['edit.redo']],
    ['modern', {}, press('y', { ctrlKey: true }), ['edit.redoAlt']],
    ['aldfaer', {}, press('Z', { ctrlKey: true, shiftKey: true }), ['edit.redoAlt']],
    ['modern', {}, press('Z', { ctrlKey: true, shiftKey: true }), ['edit.redo']],
    ['aldfaer', {}, press('s', { metaKey: true }), ['file.save']],
    ['aldfaer', {}, press('Home'), ['nav.reference']],
    ['aldfaer', {}, press('Control', { ctrlKey: true }), []],
    ['no such profile', {}, press('y', { ctrlKey: true }), ['edit.redo']],
    ['aldfaer', { 'file.save': 'ctrl+n' }, press('n', { ctrlKey: true }), ['person.new', 'file.save']],
    ['aldfaer', { 'file.save': 'ctrl+n' }, press('s', { ctrlKey: true }), []],
    ['modern', { 'view.toggleTheme': 'shift+F2' }, press('F2', { shiftKey: true }), ['view.toggleTheme']],
  ])('%s with overrides %j: %j runs %j', (profile, overrides, event, expected) => {
    const manager = createShortcutManager(false)
    manager.use(profile, overrides)
    expect(manager.actionsFor(event)).toEqual(expected)
  })

  it('answers nothing while a combination is being recorded', () => {
    const manager = createShortcutManager(false)
    manager.capturing = true
    expect(manager.actionsFor(press('z', { ctrlKey: true }))).toEqual([])
  })
})

describe('the bindings as shown', () => {
  it('names the profile taken, falling back to aldfaer', () => {
    const manager = createShortcutManager(false)
    manager.use('classic', {})
    expect(manager.profileName).toBe('aldfaer')
    manager.use('modern', {})
    expect(manager.profileName).toBe('modern')
  })

  it('lists a conflict once per combination, with its actions in binding order', () => {
    const manager = createShortcutManager(false)
    manager.use('aldfaer', { 'file.save': 'Ctrl+N' })
    expect(manager.conflicts).toEqual([{ accelerator: 'Ctrl+N', actions: ['person.new', 'file.save'] }])
  })

  it.each([
    [false, 'file.newTree', 'Ctrl+Shift+N'],
    [true, 'file.newTree', '⇧⌘N'],
    [false, 'view.toggleTheme', null],
  ])('on a Mac %s, %s shows as %s', (mac, action, shown) => {
    expect(createShortcutManager(mac).label(action)).toBe(shown)
  })

  it('keeps the profile order with an override in its place and extra overrides after it', () => {
    const manager = createShortcutManager(false)
    manager.use('modern', { 'view.toggleTheme': 'F2', 'file.open': 'ctrl+shift+o' })
    const bindings = manager.bindings
    expect(bindings[2]).toEqual(['file.open', 'Ctrl+Shift+O'])
    expect(bindings.at(-1)).toEqual(['view.toggleTheme', 'F2'])
    expect(manager.accelerator('file.open')).toBe('Ctrl+Shift+O')
  })
})
