import { describe, expect, it } from 'vitest'
import { decodeGedcomBytes, parseGedcomLines } from '../gedcom'
import { countRecords } from '../testing/corpora'
import { GRAMPS_EXAMPLES, GRAMPS_MISSING, grampsExample, grampsExamplesPresent } from '../testing/grampsExamples'
import { mapGedcomToRows } from '.'

const EVENT_TAGS = /^1 (BIRT|CHR|BAPM|DEAT|BURI|CREM|BARM|BASM|BLES|CHRA|CONF|FCOM|ORDN|ADOP|GRAD|EDUC|OCCU|RESI|EMIG|IMMI|NATU|CENS|PROB|WILL|RETI|PROP|DSCR|TITL|NATI|EVEN|FACT|CAST|IDNO|NCHI|SSN|MILI|MARR|MARB|MARL|MARC|MARS|ENGA|DIV|DIVF|ANUL)\b/

/** Events as the file writes them: level-1 event lines of INDI and FAM records. */
function countEvents(text: string): number {
  let inRecord = false
  let events = 0
  for (const line of text.split(/\r\n|\n|\r/)) {
    if (line.startsWith('0 ')) inRecord = / (INDI|FAM)$/.test(line)
    else if (inRecord && EVENT_TAGS.test(line)) events++
  }
  return events
}

/** Places as a chain of names, widest last: every distinct tail of a PLAC value is a place. */
function countPlaces(text: string): number {
  const places = new Set<string>()
  for (const match of text.matchAll(/^\s*\d+ PLAC (.*)$/gm)) {
    const parts = match[1].split(',').map((part) => part.trim().toLowerCase()).filter(Boolean)
    for (let i = 0; i < parts.length; i++) places.add(parts.slice(i).join('|'))
  }
  return places.size
}

describe.skipIf(!grampsExamplesPresent)(grampsExamplesPresent ? 'a GEDCOM file written by Gramps' : `a GEDCOM file written by Gramps (skipped: ${GRAMPS_MISSING})`, { timeout: 60_000 }, () => {
  it('gives the persons, families, events and places the file holds', () => {
    const { text } = decodeGedcomBytes(grampsExample(GRAMPS_EXAMPLES.gedcom))
    const model = mapGedcomToRows(parseGedcomLines(text))
    expect(model.stats.persons).toBe(countRecords(text, 'INDI'))
    expect(model.stats.families).toBe(countRecords(text, 'FAM'))
    expect(model.stats.facts).toBe(countEvents(text))
    expect(model.stats.places).toBe(countPlaces(text))
    expect(model.stats.persons).toBeGreaterThan(40)
    const { total, mapped, extensions, skipped } = model.accounting
    expect(mapped + extensions + skipped).toBe(total)
    expect(model.warnings).toEqual([])
  })
})
