// The generated GEDCOM file of many persons on disk, written a piece at a time: at a
// million persons it is too large to be made as one text first.
import { closeSync, openSync, writeSync } from 'node:fs'
import { manyPersonsGedcomParts } from '../../frontend/exchange/testing/manyPersonsGedcom'

export function writeManyPersonsFile(file: string, persons: number): void {
  const fd = openSync(file, 'w')
  try {
    for (const part of manyPersonsGedcomParts(persons)) writeSync(fd, part)
  } finally {
    closeSync(fd)
  }
}
