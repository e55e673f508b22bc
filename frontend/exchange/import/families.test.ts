import { describe, expect, it } from 'vitest'
import { extensionsOf, mapLines, pick } from '../testing/mapText'

const HEAD = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1']
const couple = ['0 @I1@ INDI', '1 SEX M', '0 @I2@ INDI', '1 SEX F']
const family = (...lines: string[]) => mapLines(...HEAD, ...couple, '0 @F1@ FAM', '1 HUSB @I1@', '1 WIFE @I2@', ...lines, '0 TRLR')

describe('families', () => {
  it.each([
    [[], 'relationship', []],
    [['1 MARR Y'], 'marriage', []],
    [['1 MARR', '2 DATE 1900'], 'marriage', [['MARR', null]]],
    [['1 MARR', '2 TYPE partners'], 'registered_partnership', []],
    [['1 MARR', '2 TYPE partners', '2 DATE 1900'], 'registered_partnership', [['MARR', null]]],
    [['1 MARR', '2 TYPE unknown'], 'unknown', []],
    [['1 MARR', '2 TYPE religious'], 'marriage', [['MARR', 'religious']]],
    [['1 MARR', '2 TYPE none', '1 MARR Y'], 'marriage', []],
    [['1 MARR', '2 TYPE Kerkelijk', '2 PLAC Leiden'], 'marriage', [['MARR', 'Kerkelijk']]],
    [['1 MARL', '2 DATE 1899', '1 DIV'], 'relationship', [['MARB', null], ['DIV', null]]],
  ])('%j gives %s', (lines, type, facts) => {
    const model = family(...lines)
    expect(model.rows.relationships[0].type).toBe(type)
    expect(model.rows.facts.map((fact) => [fact.type, fact.custom_type])).toEqual(facts)
  })

  it('keeps a marriage type of another kind without content on the family', () => {
    expect(extensionsOf(family('1 MARR', '2 TYPE Kerkelijk'))).toEqual([['relationship', 'TYPE', '0 TYPE Kerkelijk']])
  })

  it('reads partner and child certainties, and warns for missing persons and doubled links', () => {
    const model = mapLines(
      ...HEAD,
      ...couple,
      '0 @I3@ INDI',
      '0 @F1@ FAM',
      '1 HUSB @I1@',
      '2 _QUAY 1',
      '1 WIFE @I2@',
      '2 _QUAY 2',
      '1 CHIL @I3@',
      '2 _QUAYWIFE 0',
      '1 CHIL @I9@',
      '1 CHIL @I3@',
      '1 NCHI 2',
      '0 @F2@ FAM',
      '1 HUSB @I7@',
      '1 WIFE @I2@',
      '0 TRLR',
    )
    const [husband, wife, child] = model.rows.persons.map((p) => p.id)
    expect(pick(model, 'relationships', 'person1_id', 'person2_id', 'certainty')).toEqual([
      { person1_id: husband, person2_id: wife, certainty: 2 },
      { person1_id: null, person2_id: wife, certainty: 3 },
    ])
    expect(pick(model, 'parent_child', 'child_id', 'parent_id', 'certainty', 'child_order', 'type')).toEqual([
      { child_id: child, parent_id: husband, certainty: 3, child_order: 0, type: 'biological' },
      { child_id: child, parent_id: wife, certainty: 0, child_order: 0, type: 'biological' },
    ])
    expect(model.warnings.map((w) => [w.code, w.message, w.line])).toEqual([
      ['missing-person', 'Persoon @I7@ bestaat niet', 20],
      ['missing-person', 'Kind @I9@ bestaat niet', 16],
      ['duplicate-parent-link', 'Een kind staat twee keer bij dezelfde ouder', 17],
      ['duplicate-parent-link', 'Een kind staat twee keer bij dezelfde ouder', 17],
    ])
    expect(extensionsOf(model)).toEqual([['relationship', 'NCHI', '0 NCHI 2']])
  })

  it('links a child of several families to each parent once, whichever family names the parent again', () => {
    const model = mapLines(
      ...HEAD,
      ...['I1', 'I2', 'I3', 'I4', 'I5'].map((id) => `0 @${id}@ INDI`),
      ...['0 @F1@ FAM', '1 HUSB @I1@', '1 WIFE @I2@', '1 CHIL @I5@'],
      ...['0 @F2@ FAM', '1 HUSB @I3@', '1 WIFE @I2@', '1 CHIL @I5@'],
      ...['0 @F3@ FAM', '1 HUSB @I1@', '1 WIFE @I4@', '1 CHIL @I5@'],
      ...['0 @F4@ FAM', '1 HUSB @I3@', '1 WIFE @I4@', '1 CHIL @I5@'],
      ...['0 @F5@ FAM', '1 HUSB @I4@', '1 WIFE @I4@', '1 CHIL @I3@'],
      '0 TRLR',
    )
    const [one, two, three, four, child] = model.rows.persons.map((p) => p.id)
    const families = model.rows.relationships.map((r) => r.id)
    expect(pick(model, 'parent_child', 'child_id', 'parent_id', 'relationship_id')).toEqual([
      { child_id: child, parent_id: one, relationship_id: families[0] },
      { child_id: child, parent_id: two, relationship_id: families[0] },
      { child_id: child, parent_id: three, relationship_id: families[1] },
      { child_id: child, parent_id: four, relationship_id: families[2] },
      { child_id: three, parent_id: four, relationship_id: families[4] },
    ])
    expect(model.warnings.map((w) => [w.code, w.line])).toEqual([
      ['duplicate-parent-link', 16],
      ['duplicate-parent-link', 20],
      ['duplicate-parent-link', 24],
      ['duplicate-parent-link', 24],
      ['duplicate-parent-link', 28],
    ])
  })

  it('orders the partners of a person by the FAMS lines', () => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '1 FAMS @F2@',
      '1 FAMS @F1@',
      '0 @F1@ FAM',
      '1 HUSB @I1@',
      '0 @F2@ FAM',
      '1 HUSB @I1@',
      '0 TRLR',
    )
    expect(pick(model, 'relationships', 'gedcom_xref', 'sort_order')).toEqual([
      { gedcom_xref: 'F1', sort_order: 1 },
      { gedcom_xref: 'F2', sort_order: 0 },
    ])
  })

  // I1 lists F2 before F1 and I2 lists F1 before F2: whose lines order a family depends on its partners.
  it.each([
    ['a husband: his lines', ['1 HUSB @I1@', '1 WIFE @I2@'], ['1 HUSB @I1@', '1 WIFE @I2@'], [1, 0]],
    ['no husband: the wife\'s lines', ['1 WIFE @I2@'], ['1 WIFE @I2@'], [0, 1]],
    ['a husband who does not exist: the wife\'s lines', ['1 HUSB @I9@', '1 WIFE @I2@'], ['1 HUSB @VOID@', '1 WIFE @I2@'], [0, 1]],
    ['the person only as the wife of a family with a husband: the husband\'s lines', ['1 HUSB @I2@', '1 WIFE @I1@'], ['1 HUSB @I2@', '1 WIFE @I1@'], [0, 1]],
    ['no partners: the first place', [], [], [0, 0]],
  ])('orders the partners of a family with %s', (_, first, second, orders) => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '1 FAMS @F2@',
      '1 FAMS @F1@',
      '0 @I2@ INDI',
      '1 FAMS @F1@',
      '1 FAMS @F2@',
      '0 @F1@ FAM',
      ...first,
      '0 @F2@ FAM',
      ...second,
      '0 TRLR',
    )
    expect(model.rows.relationships.map((relationship) => relationship.sort_order)).toEqual(orders)
  })

  it('finds the persons and families pointed to past records without an xref or with one used before', () => {
    const model = mapLines(
      ...HEAD,
      '0 INDI',
      '0 @I1@ INDI',
      '1 FAMS @F1@',
      '1 FAMS @F2@',
      '0 @I2@ INDI',
      '0 @I2@ INDI',
      '0 @I3@ INDI',
      '0 FAM',
      '1 HUSB @I1@',
      '0 @F1@ FAM',
      '1 HUSB @I1@',
      '1 CHIL @I2@',
      '0 @F1@ FAM',
      '1 HUSB @I1@',
      '0 @F2@ FAM',
      '1 HUSB @I1@',
      '1 CHIL @I3@',
      '1 CHIL @I2@',
      '0 TRLR',
    )
    const [one, two, , three] = model.rows.persons.map((p) => p.id)
    const [first, repeated, second] = model.rows.relationships.map((r) => r.id)
    expect(pick(model, 'relationships', 'gedcom_xref', 'sort_order')).toEqual([
      { gedcom_xref: 'F1', sort_order: 0 },
      { gedcom_xref: null, sort_order: 0 },
      { gedcom_xref: 'F2', sort_order: 1 },
    ])
    expect(pick(model, 'parent_child', 'child_id', 'parent_id', 'relationship_id', 'child_order')).toEqual([
      { child_id: two, parent_id: one, relationship_id: first, child_order: 0 },
      { child_id: three, parent_id: one, relationship_id: second, child_order: 0 },
    ])
    expect(repeated).not.toBe(second)
    expect(model.warnings.map((w) => [w.code, w.line])).toEqual([
      ['duplicate-xref', 9],
      ['duplicate-xref', 16],
      ['duplicate-parent-link', 21],
    ])
  })
})

describe('associations', () => {
  it('makes a baptism for a godparent, places registrations, and keeps other relations on the person', () => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '1 BIRT',
      '2 DATE 1900',
      '1 ASSO @I2@',
      '2 RELA baptize',
      '1 ASSO @I2@',
      '2 RELA birth registration',
      '1 ASSO @I2@',
      '2 RELA Getuige',
      '0 @I2@ INDI',
      '0 TRLR',
    )
    const [child, godparent] = model.rows.persons.map((p) => p.id)
    expect(pick(model, 'facts', 'owner_id', 'type', 'custom_type', 'sort_order')).toEqual([
      { owner_id: child, type: 'BIRT', custom_type: null, sort_order: 0 },
      { owner_id: child, type: 'CHR', custom_type: null, sort_order: 1 },
    ])
    const [birth, baptism] = model.rows.facts.map((f) => f.id)
    expect(pick(model, 'fact_participants', 'fact_id', 'person_id', 'role', 'relation_text')).toEqual([
      { fact_id: baptism, person_id: godparent, role: 'godparent', relation_text: 'baptize' },
      { fact_id: birth, person_id: godparent, role: 'declarant', relation_text: 'birth registration' },
    ])
    expect(extensionsOf(model)).toEqual([['person', 'ASSO', '0 ASSO @I2@\n1 RELA Getuige']])
  })

  it('makes an Aldfaer marriage witness of the holder when the marriage has a fact', () => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '0 @I2@ INDI',
      '0 @I3@ INDI',
      '1 _ASSO @F1@',
      '2 TYPE FAM',
      '2 RELA Getuige',
      '1 _ASSO @F2@',
      '2 RELA Getuige',
      '0 @F1@ FAM',
      '1 HUSB @I1@',
      '1 WIFE @I2@',
      '1 MARR',
      '2 DATE 1920',
      '0 @F2@ FAM',
      '1 MARR Y',
      '0 TRLR',
    )
    const witness = model.rows.persons[2].id
    expect(pick(model, 'fact_participants', 'fact_id', 'person_id', 'role', 'relation_text')).toEqual([
      { fact_id: model.rows.facts[0].id, person_id: witness, role: 'witness', relation_text: 'Getuige' },
    ])
    expect(pick(model, 'extensions', 'target_type', 'tag')).toEqual([{ target_type: 'person', tag: '_ASSO' }])
  })
})

describe('family pointers of individuals', () => {
  it.each([
    [['1 FAMC @F1@', '1 FAMS @F1@'], []],
    [['1 FAMC @F9@'], [{ code: 'missing-family', message: '1 verwijzing(en) naar een gezin dat niet bestaat (FAMC of FAMS) zijn overgeslagen', line: 3, values: { count: 1 } }]],
    [['1 FAMS @VOID@', '1 FAMC @F9@', '1 FAMS @F8@'], [{ code: 'missing-family', message: '2 verwijzing(en) naar een gezin dat niet bestaat (FAMC of FAMS) zijn overgeslagen', line: 4, values: { count: 2 } }]],
  ])('%j give the warnings %j', (lines, warnings) => {
    const model = mapLines('0 HEAD', '0 @I1@ INDI', ...lines, '0 @F1@ FAM', '0 TRLR')
    expect(model.warnings).toEqual(warnings)
  })
})
