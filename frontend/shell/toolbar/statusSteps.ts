// The status row's steps for the text size and its zoom levels.
import type { usePrefsStore } from '../stores/prefs'

export const zoomLevels = [70, 80, 90, 100, 110, 125, 140, 160] as const

export const fontSizeLimits = { min: 12, max: 22 } as const

/** One pixel larger or smaller within the limits; the look no longer matches a preset. */
export function stepFontSize(prefsStore: ReturnType<typeof usePrefsStore>, by: 1 | -1): void {
  const prefs = prefsStore.prefs
  prefs.fontSize = Math.min(fontSizeLimits.max, Math.max(fontSizeLimits.min, prefs.fontSize + by))
  prefs.preset = null
}
