// The ids drawn for the records of one kind (INDI, FAM or SOUR), found by the
// xref that pointers name. A record is also known by its number among the
// records of its kind, so a pass can keep something per record in a list
// instead of in a map by id: a large file has a hundred thousand of them.

export class RecordIds {
  private readonly numbers = new Map<string, number>()
  private readonly ids: string[] = []

  /** Adds the next record of the kind; false when an earlier record has its xref, which pointers then reach. */
  add(xref: string, id: string): boolean {
    this.ids.push(id)
    if (this.numbers.has(xref)) return false
    this.numbers.set(xref, this.ids.length - 1)
    return true
  }

  /** The number of the record that pointers to `xref` reach, or -1. */
  numberOf(xref: string): number {
    return this.numbers.get(xref) ?? -1
  }

  /** The id of the record that pointers to `xref` reach. */
  idOf(xref: string): string | undefined {
    const number = this.numbers.get(xref)
    return number === undefined ? undefined : this.ids[number]
  }

  idAt(number: number): string {
    return this.ids[number]
  }

  /** Every record of the kind, those whose xref an earlier record has included. */
  get count(): number {
    return this.ids.length
  }
}
