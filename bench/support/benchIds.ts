// Record ids of the bench trees in the program's own shape: 36-character UUID version 7
// texts, as new, imported and synced trees have. Short ids would make the figures at a
// million persons those of another program: the engine keeps short texts read from JSON
// in one shared table, which long ids never enter.
//
// The time and counter fields hold the record's index as an import draws its ids (one
// millisecond per 4096 ids, the counter within it), so a kind's ids sort in the order
// they were made, as real ones do. After the variant digit comes a byte for the kind of
// record, then a hash of kind and index for the rest, standing in for the random bits:
// ids of one kind and index range share no longer run of digits than real ones.

/** The kinds of record a bench tree writes; a copy of a record sets the kind's top bit. */
export const idKinds = {
  person: 0x01,
  name: 0x02,
  secondName: 0x03,
  birth: 0x04,
  baptism: 0x05,
  death: 0x06,
  occupation: 0x07,
  parentLink: 0x08,
  place: 0x09,
  note: 0x0a,
  citation: 0x0b,
  source: 0x0c,
  fact: 0x0d,
  residence: 0x0e,
  birthCitation: 0x0f,
  nameCitation: 0x10,
} as const

export type IdKind = keyof typeof idKinds

/** 2026-01-01T00:00:00Z: the time field of index 0. */
const BASE_MS = 1_767_225_600_000
const COPY_BIT = 0x80

const hex = (value: number, digits: number) => value.toString(16).padStart(digits, '0')

/** A 32-bit mix (the finaliser of MurmurHash3): close indices give unrelated bits. */
function mix(value: number): number {
  let h = value >>> 0
  h = Math.imul(h ^ (h >>> 16), 0x85ebca6b)
  h = Math.imul(h ^ (h >>> 13), 0xc2b2ae35)
  return (h ^ (h >>> 16)) >>> 0
}

function idOfKindByte(kind: number, i: number): string {
  if (!Number.isSafeInteger(i) || i < 0) throw new RangeError(`bench id index ${i}`)
  const time = hex(BASE_MS + Math.floor(i / 0x1000), 12)
  const counter = hex(i % 0x1000, 3)
  const a = mix(i * 0x100 + kind)
  const b = mix(a ^ 0x9e3779b9)
  const variant = hex(0x8 | (a >>> 30), 1)
  const tail = hex(a & 0xffff, 4) + hex(b, 8)
  return `${time.slice(0, 8)}-${time.slice(8)}-7${counter}-${variant}${hex(kind, 2)}${hex((a >>> 16) & 0xf, 1)}-${tail}`
}

/** The id of the `i`-th record of `kind` in a bench tree. */
export const benchIdOf = (kind: IdKind, i: number): string => idOfKindByte(idKinds[kind], i)

/** The id of the copy of the record `id` (made by `benchIdOf`): the same but for the kind's top bit. */
export function copyOfBenchId(id: string): string {
  const kind = Number.parseInt(id.slice(20, 22), 16)
  if (id.length !== 36 || Number.isNaN(kind) || kind & COPY_BIT) throw new RangeError(`not an original bench id: ${id}`)
  return `${id.slice(0, 20)}${hex(kind | COPY_BIT, 2)}${id.slice(22)}`
}
