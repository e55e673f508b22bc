import { describe, expect, it } from 'vitest'
import { serializeGedcomNode, type GedcomDocument } from '../../gedcom'
import { mapGedcomToRows } from '../../import'
import { extensionsOf, numberedIds, pick, TEST_NOW } from '../../testing/mapText'
import { ENTITIES_REFUSED, grampsToGedcomTree, NOT_GRAMPS } from '.'

const database = (body: string) =>
  `<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE database PUBLIC "-//Gramps//DTD Gramps XML 1.7.1//EN" "http://gramps-project.org/xml/1.7.1/grampsxml.dtd">
<database xmlns="http://gramps-project.org/xml/1.7.1/">${body}</database>`

const person = (handle: string, inner: string, id = handle.toUpperCase()) => `<person handle="${handle}" id="${id}">${inner}</person>`
const event = (handle: string, type: string, inner = '') => `<event handle="${handle}"><type>${type}</type>${inner}</event>`

/** The records of a converted document as GEDCOM text, one string per record. */
function records(doc: GedcomDocument, tag: string): string[] {
  return doc.records.filter((record) => record.tag === tag).map((record) => serializeGedcomNode(record).join('\n'))
}

describe('reading Gramps XML safely', () => {
  it('refuses an entity bomb and an external entity without expanding them', () => {
    const laughs = `<?xml version="1.0"?>
<!DOCTYPE database [
  <!ENTITY lol "lol">
  <!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
  <!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">
  <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
  <!ENTITY lol9 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">
]>
<database><notes><note handle="n1"><text>&lol9;</text></note></notes></database>`
    const external = `<?xml version="1.0"?>
<!DOCTYPE database [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<database><notes><note handle="n1"><text>&secret;</text></note></notes></database>`
    const quotedBracket = `<?xml version="1.0"?>
<!DOCTYPE database SYSTEM "a>b" [<!ENTITY name "x">]>
<database><notes><note handle="n1"><text>&name;</text></note></notes></database>`
    for (const text of [laughs, external, quotedBracket]) expect(() => grampsToGedcomTree(text)).toThrow(ENTITIES_REFUSED)
  })

  it('decodes the predefined entities and character references of ordinary text', () => {
    const { doc } = grampsToGedcomTree(database('<notes><note handle="n1" id="N1"><text>a &amp; b &lt;c&gt; &#233;</text></note></notes>'))
    expect(records(doc, 'NOTE')).toEqual(['0 @N1@ NOTE a & b <c> é'])
  })

  it('refuses a document without database', () => {
    expect(() => grampsToGedcomTree('<?xml version="1.0"?><root/>')).toThrow(NOT_GRAMPS)
  })
})

describe('grampsToGedcomTree', () => {
  const dated = (date: string) =>
    grampsToGedcomTree(database(`<events>${event('e1', 'Birth', date)}</events><people>${person('p1', '<eventref hlink="e1"/>')}</people>`))

  it.each([
    ['<dateval val="1850-03-07" type="about"/>', 'ABT 7 MAR 1850', []],
    ['<dateval val="1850-03-07" quality="estimated"/>', 'EST 7 MAR 1850', []],
    ['<dateval val="1850-03-07" type="about" quality="estimated"/>', 'ABT 7 MAR 1850', ['gramps-date-quality']],
    ['<daterange start="1850" stop="1860"/>', 'BET 1850 AND 1860', []],
    ['<datespan start="1850" stop="1860"/>', 'FROM 1850 TO 1860', []],
    ['<daterange start="1850" stop="1860" quality="estimated"/>', '(1850 \u2013 1860)', ['gramps-date']],
    ['<dateval val="1850-03-07" cformat="Julian"/>', '(1850-03-07)', ['gramps-date']],
    ['<datestr val="zomer 1850"/>', '(zomer 1850)', []],
  ])('reads %s as %s', (date, gedcom, codes) => {
    const { doc, warnings } = dated(date)
    const birth = doc.records[1].children.find((child) => child.tag === 'BIRT')!
    expect(birth.children[0].value).toBe(gedcom)
    expect(warnings.map((w) => w.code)).toEqual(codes)
    expect(birth.children.some((child) => child.tag.startsWith('_GRAMPS_DATE'))).toBe(codes.length > 0)
  })

  it('reads names with prefixes, several surnames, patronymics and a nickname attribute', () => {
    const { doc } = grampsToGedcomTree(
      database(
        `<people>${person(
          'p1',
          `<name type="Birth Name"><first>Jan</first><surname prefix="van">Dam</surname><surname connector="en">Berg</surname><surname derivation="Patronymic">Jansz</surname></name>
           <attribute type="Nickname" value="Jantje"/>`,
        )}</people>`,
      ),
    )
    expect(records(doc, 'INDI')).toEqual([
      ['0 @P1@ INDI', '1 NAME Jan /van Dam en Berg/', '2 GIVN Jan', '2 SURN Dam en Berg', '2 SPFX van', '2 _PATR Jansz', '2 NICK Jantje', '2 TYPE birth', '1 SEX U'].join('\n'),
    ])
  })

  it('reads citations with their confidence and a note that lives only in the citation', () => {
    const { doc, warnings } = grampsToGedcomTree(
      database(`
        <people>${person('p1', '<citationref hlink="c1"/><citationref hlink="c2"/>')}</people>
        <citations>
          <citation handle="c1"><page>12</page><confidence>4</confidence><noteref hlink="n1"/><sourceref hlink="s1"/></citation>
          <citation handle="c2"><sourceref hlink="s1"/></citation>
        </citations>
        <sources><source handle="s1" id="S1"><stitle>Doopboek</stitle></source></sources>
        <notes><note handle="n1" id="N1"><text>Afschrift</text></note></notes>`),
    )
    expect(records(doc, 'INDI')[0].split('\n').slice(2)).toEqual([
      '1 SOUR @S1@',
      '2 PAGE 12',
      '2 QUAY 3',
      '2 DATA',
      '3 TEXT Afschrift',
      '2 _GRAMPS_CONFIDENCE 4',
      '1 SOUR @S1@',
      '2 QUAY 2',
    ])
    expect(records(doc, 'NOTE')).toEqual([])
    expect(warnings.map((w) => w.code)).toEqual(['gramps-confidence'])
  })

  it('reads family types, marriages and children of another bond', () => {
    const family = (rel: string, inner = '') =>
      `<family handle="f${rel}" id="F${rel}"><rel type="${rel}"/><father hlink="p1"/><mother hlink="p2"/>${inner}</family>`
    const { doc, warnings } = grampsToGedcomTree(
      database(`
        <events>${event('m1', 'Marriage', '<dateval val="1900"/>')}</events>
        <people>${person('p1', '')}${person('p2', '')}${person('p3', '')}</people>
        <families>
          ${family('Unmarried', '<eventref hlink="m1" role="Family"/>')}
          ${family('Civil Union')}
          ${family('Married', '<childref hlink="p3" frel="Adopted"/>')}
          ${family('Handfasting')}
        </families>`),
    )
    expect(records(doc, 'FAM').map((text) => text.split('\n').slice(3).join(' | '))).toEqual([
      '1 MARR | 2 TYPE none | 2 DATE 1900',
      '1 MARR | 2 TYPE partners',
      '1 MARR Y | 1 CHIL @P3@ | 2 _FREL Adopted',
      '1 MARR | 2 TYPE unknown | 1 _GRAMPS_REL Handfasting',
    ])
    expect(warnings.map((w) => w.code)).toEqual(['gramps-family-type'])
    const model = mapGedcomToRows(doc, { now: TEST_NOW, newId: numberedIds() })
    expect(pick(model, 'relationships', 'type')).toEqual([
      { type: 'relationship' },
      { type: 'registered_partnership' },
      { type: 'marriage' },
      { type: 'unknown' },
    ])
  })

  it.each([
    ['Adopted', 'Birth', ['adoptive', 'biological'], false],
    ['Stepchild', 'Foster', ['step', 'foster'], false],
    ['Unknown', undefined, ['unknown', 'biological'], false],
    ['Sponsored', 'Adopted', ['biological', 'adoptive'], true],
    ['Custom relationship to father', undefined, ['biological', 'biological'], true],
  ])('links a child of the bond %s to the father and %s to the mother as the tree’s types %j, warning only where none fits', (frel, mrel, types, warned) => {
    const bonds = `frel="${frel}"${mrel === undefined ? '' : ` mrel="${mrel}"`}`
    const { doc, warnings } = grampsToGedcomTree(
      database(`
        <people>${person('p1', '')}${person('p2', '')}${person('p3', '')}</people>
        <families><family handle="f1" id="F1"><rel type="Married"/><father hlink="p1"/><mother hlink="p2"/><childref hlink="p3" ${bonds}/></family></families>`),
    )
    expect(warnings.map((w) => w.code)).toEqual(warned ? ['gramps-child-relation'] : [])
    const model = mapGedcomToRows(doc, { now: TEST_NOW, newId: numberedIds() })
    expect(model.rows.parent_child.map((link) => link.type)).toEqual(types)
    // A bond no type fits stays as Gramps wrote it.
    expect(model.rows.extensions.some((row) => row.tag === '_GRAMPS_CHILDREF')).toBe(warned)
  })

  it('builds the hierarchy of enclosing places with their types, and keeps whole only a place of a type the tree lacks', () => {
    const { doc } = grampsToGedcomTree(
      database(`
        <events>${event('b1', 'Birth', '<place hlink="leiden"/>')}${event('b2', 'Birth', '<place hlink="george"/>')}${event('b3', 'Birth', '<place hlink="kerk"/>')}</events>
        <people>${person('p1', '<eventref hlink="b1"/>')}${person('p2', '<eventref hlink="b2"/>')}${person('p3', '<eventref hlink="b3"/>')}</people>
        <places>
          <placeobj handle="leiden" type="City"><pname value="Leiden"/><placeref hlink="zh"/></placeobj>
          <placeobj handle="zh" type="Province"><pname value="Zuid-Holland"/><placeref hlink="nl"/></placeobj>
          <placeobj handle="nl" type="Country"><pname value="Nederland"/></placeobj>
          <placeobj handle="george" type="City"><pname value="George, UT"/><placeref hlink="nl"/></placeobj>
          <placeobj handle="kerk" type="Church"><pname value="Pieterskerk"/><placeref hlink="leiden"/></placeobj>
        </places>`),
    )
    const model = mapGedcomToRows(doc, { now: TEST_NOW, newId: numberedIds() })
    expect(pick(model, 'places', 'name', 'type')).toEqual([
      { name: 'Nederland', type: 'country' },
      { name: 'Zuid-Holland', type: 'province' },
      { name: 'Leiden', type: 'city' },
      { name: 'George UT', type: 'city' },
      { name: 'Pieterskerk', type: null },
    ])
    const parentOf = new Map(model.rows.places.map((place) => [place.name, model.rows.places.find((parent) => parent.id === place.parent_id)?.name]))
    expect([...parentOf]).toEqual([['Nederland', undefined], ['Zuid-Holland', 'Nederland'], ['Leiden', 'Zuid-Holland'], ['George UT', 'Nederland'], ['Pieterskerk', 'Leiden']])
    expect(extensionsOf(model).map(([type, tag]) => `${type}/${tag}`)).toEqual(['fact/FORM', 'tree/_GRAMPS_PLACEOBJ'])
    expect(model.rows.extensions[1].raw_lines).toMatch(/^0 _GRAMPS_PLACEOBJ <placeobj handle="kerk"/)
  })

  it('makes witnesses take part in the principal event and keeps events without principal', () => {
    const { doc, warnings } = grampsToGedcomTree(
      database(`
        <events>${event('b1', 'Birth')}${event('c1', 'Census')}</events>
        <people>
          ${person('p1', '<eventref hlink="b1"/>')}
          ${person('p2', '<eventref hlink="b1" role="Witness"/><eventref hlink="c1" role="Informant"/>')}
          ${person('p3', '<eventref hlink="b1" role="Informant"/>')}
        </people>`),
    )
    const [first, second] = records(doc, 'INDI')
    expect(first).toBe(['0 @P1@ INDI', '1 SEX U', '1 BIRT', '2 ASSO @P2@', '3 ROLE WITN', '2 ASSO @P3@', '3 ROLE OTHER', '4 PHRASE Informant'].join('\n'))
    expect(second).toBe(['0 @P2@ INDI', '1 SEX U', '1 _GRAMPS_EVENTREF <eventref hlink="c1" role="Informant"/>'].join('\n'))
    expect(doc.records.filter((record) => record.tag === '_GRAMPS_EVENT').map((record) => record.value)).toEqual([
      '<event handle="c1"><type>Census</type></event>',
    ])
    expect(warnings.map((w) => [w.code, w.message])).toEqual([
      ['gramps-event-role', '1 rol(len) bij een gebeurtenis zonder hoofdpersoon of gezin zijn als onbekende gegevens bewaard'],
    ])
  })

  it('maps a small database to the persons, families, events and places it holds', () => {
    const { doc, warnings } = grampsToGedcomTree(
      database(`
        <events>
          ${event('b1', 'Birth', '<dateval val="1850-03-07"/><place hlink="leiden"/>')}
          ${event('d1', 'Death', '<dateval val="1920" type="before"/><place hlink="leiden"/>')}
          ${event('m1', 'Marriage', '<dateval val="1875-05-01"/><place hlink="delft"/>')}
        </events>
        <people>
          ${person('p1', '<gender>M</gender><name type="Birth Name"><first>Jan</first><surname>Dam</surname></name><eventref hlink="b1"/><eventref hlink="d1"/><parentin hlink="f1"/>')}
          ${person('p2', '<gender>F</gender><name><first>Grietje</first><surname>Berg</surname></name><parentin hlink="f1"/>')}
          ${person('p3', '<gender>X</gender><childof hlink="f1"/>')}
        </people>
        <families><family handle="f1" id="F1"><rel type="Married"/><father hlink="p1"/><mother hlink="p2"/><eventref hlink="m1" role="Family"/><childref hlink="p3"/></family></families>
        <places>
          <placeobj handle="leiden" type="City"><pname value="Leiden"/><coord lat="52.16" long="4.49"/><placeref hlink="zh"/></placeobj>
          <placeobj handle="delft" type="City"><pname value="Delft"/><placeref hlink="zh"/></placeobj>
          <placeobj handle="zh" type="Province"><pname value="Zuid-Holland"/></placeobj>
        </places>`),
    )
    const model = mapGedcomToRows(doc, { now: TEST_NOW, newId: numberedIds() })
    expect(model.stats).toMatchObject({ persons: 3, families: 1, facts: 3, places: 3 })
    expect(pick(model, 'persons', 'sex', 'gedcom_xref')).toEqual([
      { sex: 'M', gedcom_xref: 'P1' },
      { sex: 'F', gedcom_xref: 'P2' },
      { sex: 'U', gedcom_xref: 'P3' },
    ])
    expect(pick(model, 'facts', 'type', 'date_kind', 'date1')).toEqual([
      { type: 'BIRT', date_kind: 'exact', date1: '1850-03-07' },
      { type: 'DEAT', date_kind: 'before', date1: '1920' },
      { type: 'MARR', date_kind: 'exact', date1: '1875-05-01' },
    ])
    expect(pick(model, 'places', 'name', 'latitude')).toEqual([
      { name: 'Zuid-Holland', latitude: undefined },
      { name: 'Leiden', latitude: 52.16 },
      { name: 'Delft', latitude: undefined },
    ])
    expect(pick(model, 'relationships', 'type')).toEqual([{ type: 'marriage' }])
    expect(model.rows.parent_child).toHaveLength(2)
    expect(warnings.map((w) => w.code)).toEqual(['gramps-gender'])
    expect(model.warnings).toEqual([])
  })

  it('gives a second person with the same id its handle as xref', () => {
    const { doc } = grampsToGedcomTree(database(`<people>${person('h1', '', 'I1')}${person('h2', '', 'I1')}</people>`))
    expect(doc.records.filter((record) => record.tag === 'INDI').map((record) => record.xref)).toEqual(['@I1@', '@h2@'])
  })

  it('reads the header: generator, researcher and media base', () => {
    const { doc, mediaBase, version } = grampsToGedcomTree(
      database('<header><created date="2020-01-01" version="5.1.6"/><researcher><resname> Ik </resname></researcher><mediapath> /fotos </mediapath></header>'),
    )
    expect(version).toBe('1.7.1')
    expect(mediaBase).toBe('/fotos')
    expect(serializeGedcomNode(doc.records[0])).toEqual(['0 HEAD', '1 SOUR Gramps', '2 NAME Gramps', '2 VERS 5.1.6', '1 GEDC', '2 VERS 7.0'])
    expect(records(doc, 'SUBM')).toEqual(['0 @SUBM_GRAMPS@ SUBM\n1 NAME Ik\n1 _GRAMPS_RESEARCHER <researcher><resname> Ik </resname></researcher>'])
  })
})
