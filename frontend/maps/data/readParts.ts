// The back end runs reads of one tree side by side on its readers, so a large map read is
// asked as a few parts at once. A row falls to the part of its key's last character;
// parts never overlap, together hold every row, and a grouping by the key is whole in one part.
import type { SqlValue } from '@/tree/sql'

export const readParts = 4

/** The condition on `column` for one part; its parameter is the part number. */
export const partCondition = (column: string, parts = readParts) => `ifnull(unicode(substr(${column}, -1)), 0) % ${parts} = ?`

/** Runs `read` once per part, all at once, with the part number as its last parameter. */
export async function inParts<T>(parts: number, read: (part: SqlValue) => Promise<T[]>): Promise<T[]> {
  return (await Promise.all(Array.from({ length: parts }, (_, part) => read(part)))).flat()
}
