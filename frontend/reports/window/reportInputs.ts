// What the report window's fields store of what is typed into them, and the settings
// object each change saves whole.
import type { ReportPrivacy } from '@/records/privacy'
import type { ReportSettings } from '../settings/reportSettings'

/** A number field's entry as a number; NaN for anything that is not one. */
const numberOf = (entry: string | number): number => (typeof entry === 'number' ? entry : entry.trim() === '' ? NaN : Number(entry))

/** Kept within the bounds; `fallback` when the entry is no number or 0. */
function bounded(entry: string | number, min: number, max: number, fallback: number): number {
  const value = Math.trunc(numberOf(entry))
  if (!Number.isFinite(value) || value === 0) return fallback
  return Math.min(max, Math.max(min, value))
}

export const generationsOf = (entry: string | number) => bounded(entry, 1, 40, 4)

export const fontSizeOf = (entry: string | number) => bounded(entry, 7, 18, 11)

/** A privacy threshold: at least 0, and 0 for anything that is not a number. */
export function yearsOf(entry: string | number): number {
  const value = Math.trunc(numberOf(entry))
  return Number.isFinite(value) ? Math.max(0, value) : 0
}

export function withSetting<Key extends Exclude<keyof ReportSettings, 'privacy'>>(settings: ReportSettings, key: Key, value: ReportSettings[Key]): ReportSettings {
  return { ...settings, privacy: { ...settings.privacy }, [key]: value }
}

export function withPrivacy<Key extends keyof ReportPrivacy>(settings: ReportSettings, key: Key, value: ReportPrivacy[Key]): ReportSettings {
  return { ...settings, privacy: { ...settings.privacy, [key]: value } }
}
