/** A typed percentage as a whole number from 0 to 100; a blank or unreadable one gives `fallback`. */
export function percentTyped(typed: string, fallback: number): number {
  const value = Math.round(Number(typed))
  return typed.trim() !== '' && Number.isFinite(value) ? Math.min(100, Math.max(0, value)) : fallback
}
