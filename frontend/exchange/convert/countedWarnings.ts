// Converters approximate some data; each kind of approximation is counted and
// reported once with its count.

import type { ImportWarning } from '../import'

export type WarningTexts<Code extends string> = Readonly<Record<Code, (count: number) => string>>

export class CountedWarnings<Code extends string> {
  private readonly counts = new Map<Code, number>()

  constructor(private readonly texts: WarningTexts<Code>) {}

  count(code: Code): void {
    this.counts.set(code, (this.counts.get(code) ?? 0) + 1)
  }

  /** In the order of the texts, without line numbers: converted files have no lines of their own. */
  list(): ImportWarning[] {
    return (Object.keys(this.texts) as Code[])
      .filter((code) => this.counts.has(code))
      .map((code) => {
        const count = this.counts.get(code)!
        return { code, message: this.texts[code](count), values: { count } }
      })
  }
}
