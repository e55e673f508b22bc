import { XMLParser } from 'fast-xml-parser'
import { describe, expect, it } from 'vitest'
import { manyPersonsGramps } from '../../testing/manyPersonsGramps'
import { GRAMPS_EXAMPLES, GRAMPS_MISSING, grampsExampleText, grampsExamplesPresent } from '../../testing/grampsExamples'
import { runSteps } from '@/shell/lib/pacer'
import { xmlRecordSlices } from './xmlRecordSlices'
import { ImportRefusal } from '../../importRefusal'
import { GRAMPS_XML_OPTIONS, parseGrampsXmlSteps, XML_TOO_DEEP, XML_UNREADABLE, xmlElements } from './grampsXml'

/** The whole text in one read, as the reader took every file before it read in slices. */
const readWhole = (text: string) => xmlElements(new XMLParser(GRAMPS_XML_OPTIONS).parse(text))
const parseGrampsXml = (text: string) => runSteps(parseGrampsXmlSteps(text))

// The reader refuses what the whole read fails on, with the refusal that names the
// parser's failure.
function outcome(read: () => unknown): unknown {
  try {
    return { elements: read() }
  } catch (failure) {
    if (failure instanceof ImportRefusal) return { failure: failure.message }
    const message = (failure as Error).message
    return { failure: /nested tags/i.test(message) ? XML_TOO_DEEP : `${XML_UNREADABLE}: ${message}` }
  }
}

function stepsOf(text: string): number {
  const steps = parseGrampsXmlSteps(text)
  let count = 0
  while (!steps.next().done) count++
  return count
}

describe('reading Gramps XML a slice of records at a time', () => {
  it.each([
    ['a small file', `<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE database PUBLIC "-//Gramps//DTD Gramps XML 1.7.1//EN" "http://gramps-project.org/xml/1.7.1/grampsxml.dtd">\n<database xmlns="http://gramps-project.org/xml/1.7.1/"><header><created date="2024-01-01" version="5.1"/></header><people><person handle="_a" id="I1"><name><first>A &amp; B &#233;</first></name></person>\n<person handle="_b" id="I2"/></people></database>`],
    ['attribute values holding > and />', `<database><people><person handle="x>y" id='a/>b'><p note="</people>"/></person><person handle=">"/></people></database>`],
    ['comments and CDATA that hold tags', `<database><people><!-- <person> --><person handle="_a"><note><![CDATA[</people><x>]]></note></person><!-- </people> --><![CDATA[<person handle="_z"/>]]><person handle="_b"/></people></database>`],
    ['text of a section between its records', `<database><people>before<person handle="_a"/> between <person handle="_b"/>after</people></database>`],
    ['sections without records and unknown ones', `<database><tags/><people></people><bookmarks><bookmark hlink="_a"/></bookmarks><namemaps>\n</namemaps></database>`],
    ['records nested deeply', `<database><people><person handle="_a"><a><b><c><d e="1">deep</d></c></b></a></person></people></database>`],
    ['several roots', `<other><s><r/></s></other><database><people><person handle="_a"/></people></database>`],
    ['closing tags with white space', `<database ><people ><person handle="_a"></person ></people ></database >`],
    ['many records over many slices', manyPersonsGramps(2000)],
  ])('reads %s as one read of the whole text does', (_, text) => {
    expect(parseGrampsXml(text)).toEqual(readWhole(text))
  })

  it.each([
    ['a record left open', '<database><people><person handle="_a"></people></database>'],
    ['a record closed under another name', '<database><people><person handle="_a"></persons></people></database>'],
    ['a comment never ended', '<database><people><!-- <person handle="_a"/></people></database>'],
    ['a comment never ended at the very start', '<!-- <database><people><person handle="_a"/></people></database>'],
    ['a processing instruction never ended', '<?xml version="1.0"<database><people><person handle="_a"/></people></database>'],
    ['CDATA never ended', '<database><people><person handle="_a"><![CDATA[</person></people></database>'],
    ['a quote never ended', '<database><people><person handle="_a/></people></database>'],
    ['a root never closed', '<database><people><person handle="_a"/></people>'],
    ['a stray closing tag', '</people><database/>'],
    ['a record nested ten thousand deep', `<database><people><person handle="_a">${'<a>'.repeat(10_000)}${'</a>'.repeat(10_000)}</person></people></database>`],
  ])('treats %s as one read of the whole text does', (_, text) => {
    expect(outcome(() => parseGrampsXml(text))).toEqual(outcome(() => readWhole(text)))
  })

  it.each([
    [
      'quoted values holding > and />',
      `<database><people><person handle="x>y" id='a/>b'><p note="</people>"/></person> <person handle=">"/></people></database>`,
      [`<person handle="x>y" id='a/>b'><p note="</people>"/></person> <person handle=">"/>`],
      '<database><people> </people></database>',
    ],
    [
      'comments and CDATA holding tags',
      '<database><!-- <people> --><people><person><![CDATA[</person>]]></person></people><notes><note/></notes></database>',
      ['<person><![CDATA[</person>]]></person>', '<note/>'],
      '<database><!-- <people> --><people></people><notes></notes></database>',
    ],
  ])('cuts the records out where they stand, past %s', (_, text, records, frame) => {
    const sliced = runSteps(xmlRecordSlices(text))!
    expect(sliced.slices.map((slice) => text.slice(slice.start, slice.end))).toEqual(records)
    expect(sliced.frame).toBe(frame)
  })

  it('gives the page turns while it reads a large file, and none for a small one', () => {
    const large = manyPersonsGramps(2000)
    expect(large.length).toBeGreaterThan(500_000)
    expect(stepsOf(large)).toBeGreaterThanOrEqual(5)
    expect(stepsOf('<database><people><person handle="_a"/></people></database>')).toBe(1)
  })

  // The package's large example takes a second or two on a quiet machine, many more beside the whole suite.
  it.skipIf(!grampsExamplesPresent)('reads the examples of the Gramps package as one read of the whole text does', { timeout: 60_000 }, () => {
    if (!grampsExamplesPresent) throw new Error(GRAMPS_MISSING)
    for (const path of [GRAMPS_EXAMPLES.example, GRAMPS_EXAMPLES.data]) {
      const text = grampsExampleText(path)
      expect(parseGrampsXml(text)).toEqual(readWhole(text))
    }
  })
})
