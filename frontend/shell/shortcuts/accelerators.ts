// Key combinations as text: the canonical form ("Ctrl+Shift+N"), how a key event and a
// written combination reach it, and how it is shown.

export interface KeyLike {
  key: string
  ctrlKey: boolean
  metaKey: boolean
  altKey: boolean
  shiftKey: boolean
}

const modifierKeys = new Set(['Control', 'Meta', 'Alt', 'Shift'])

const keyNames: Record<string, string> = {
  ArrowLeft: 'Left',
  ArrowRight: 'Right',
  ArrowUp: 'Up',
  ArrowDown: 'Down',
  ' ': 'Space',
  Escape: 'Esc',
}

const modifierWords: Record<string, 'Ctrl' | 'Alt' | 'Shift'> = {
  ctrl: 'Ctrl',
  control: 'Ctrl',
  cmd: 'Ctrl',
  command: 'Ctrl',
  meta: 'Ctrl',
  alt: 'Alt',
  option: 'Alt',
  shift: 'Shift',
}

const modifierOrder = ['Ctrl', 'Alt', 'Shift'] as const

function keyText(key: string): string {
  return key.length === 1 ? key.toUpperCase() : key
}

function join(modifiers: ReadonlySet<string>, key: string): string {
  return [...modifierOrder.filter((m) => modifiers.has(m)), key].join('+')
}

/** The event's combination; null for a bare modifier key. */
export function acceleratorOfEvent(event: KeyLike): string | null {
  if (modifierKeys.has(event.key)) return null
  const modifiers = new Set<string>()
  if (event.ctrlKey || event.metaKey) modifiers.add('Ctrl')
  if (event.altKey) modifiers.add('Alt')
  if (event.shiftKey) modifiers.add('Shift')
  return join(modifiers, keyNames[event.key] ?? keyText(event.key))
}

/** The canonical form of a combination as a person or a profile writes it. */
export function normaliseAccelerator(text: string): string {
  const parts = text.split('+').map((part) => part.trim())
  const key = parts.pop() ?? ''
  const modifiers = new Set(parts.map((part) => modifierWords[part.toLowerCase()]).filter((m) => m !== undefined))
  return join(modifiers, keyText(key))
}

const macSymbols: Record<string, string> = { Alt: '⌥', Shift: '⇧', Ctrl: '⌘' }
const macOrder = ['Alt', 'Shift', 'Ctrl'] as const
const macKeys: Record<string, string> = { Left: '←', Right: '→', Up: '↑', Down: '↓' }

export function isMacPlatform(): boolean {
  return typeof navigator !== 'undefined' && /mac/i.test(navigator.platform)
}

/** The text shown for a canonical combination: as it stands, or with the Mac's symbols. */
export function displayAccelerator(accelerator: string, mac: boolean): string {
  if (!mac) return accelerator
  const parts = accelerator.split('+')
  const key = parts.pop() ?? ''
  const modifiers = new Set(parts)
  return macOrder.filter((m) => modifiers.has(m)).map((m) => macSymbols[m]).join('') + (macKeys[key] ?? key)
}
