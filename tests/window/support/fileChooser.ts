// The system's file chooser in the desktop window, answered as a person would by keyboard.
import { execFileSync } from 'node:child_process'
import { expect } from 'vitest'
import * as x11 from '../../support/x11'
import { pause } from './desktopSession'

/**
 * Answers the file chooser titled `title` by typing `path` into its location field; an
 * opening chooser shows that field on Ctrl+L, a saving one has it focused with a proposed
 * name in it, which Ctrl+A then replaces.
 */
export async function answerChooser(title: string, path: string): Promise<void> {
  await expect.poll(() => x11.windowsTitled(title).length, { timeout: 15_000 }).toBe(1)
  const chooser = x11.windowsTitled(title)[0]!
  await pause(1000)
  x11.pressKeys(chooser, 'ctrl+l')
  x11.pressKeys(chooser, 'ctrl+a')
  execFileSync('xdotool', ['type', '--window', chooser, '--delay', '20', path])
  await pause(1000)
  x11.pressKeys(chooser, 'Return')
  await expect.poll(() => x11.windowsTitled(title).length, { timeout: 15_000 }).toBe(0)
}
