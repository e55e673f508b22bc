// Clicks in the real window one after another, each waiting until the window has changed.
import * as x11 from '../../support/x11'
import type { desktopSession, Point } from './desktopSession'

/** Clicks each point and waits for the window to change, naming each screenshot; gives them in order. */
export async function clickThrough(session: ReturnType<typeof desktopSession>, window: string, before: string, steps: [Point, string][]): Promise<string[]> {
  const shots: string[] = []
  let earlier = before
  for (const [point, name] of steps) {
    x11.clickAt(window, point.x, point.y)
    earlier = await session.untilChangedFrom(window, earlier, name)
    shots.push(earlier)
  }
  return shots
}
