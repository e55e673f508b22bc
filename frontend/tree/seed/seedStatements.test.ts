import { describe, expect, it } from 'vitest'
import { builtinReligions } from './religions'
import { builtinVariantGroups, seedStatements, variantStatements } from './seedStatements'
import { surnameVariants } from './surnames'

const statements = seedStatements()
const religionRows = statements.filter((s) => s.sql.startsWith('INSERT INTO religions'))
const variantRows = statements.filter((s) => s.sql.startsWith('INSERT OR IGNORE INTO name_variants'))
const settingRows = statements.filter((s) => s.sql.startsWith('INSERT INTO settings'))
const variantsOfKind = (kind: string) => variantRows.filter((s) => s.params![1] === kind)

describe('seed statements', () => {
  it('come as religions, then name variants, then settings, 1,247 in all', () => {
    expect(statements).toEqual([...religionRows, ...variantRows, ...settingRows])
    expect([religionRows.length, variantRows.length, settingRows.length]).toEqual([42, 1200, 5])
  })

  it('hold only positional parameters, no values in the SQL text', () => {
    for (const s of statements) expect(s.sql).not.toMatch(/'/)
  })
})

describe('built-in religions', () => {
  it('have unique ids and name each parent before its children', () => {
    const seen = new Set<string>()
    for (const religion of builtinReligions) {
      expect(seen.has(religion.id)).toBe(false)
      if (religion.parentId !== null) expect(seen.has(religion.parentId)).toBe(true)
      seen.add(religion.id)
    }
  })

  it('have the top religions without a parent', () => {
    const tops = builtinReligions.filter((r) => r.parentId === null).map((r) => r.id)
    expect(tops).toEqual(['christian', 'jewish', 'islam', 'hindu', 'buddhist', 'sikh', 'humanist', 'none', 'agnostic', 'unknown', 'other'])
  })

  it('are inserted as built in with their Dutch names', () => {
    expect(religionRows[6].params).toEqual(['gereformeerd-vrijgemaakt', 'Gereformeerd vrijgemaakt', 'gereformeerd'])
    for (const row of religionRows) expect(row.sql).toMatch(/VALUES \(\?, \?, \?, 1\)$/)
  })
})

describe('built-in name variants', () => {
  it.each([
    ['given', 251, 949],
    ['surname', 26, 102],
    ['place', 67, 149],
  ])('%s: %i groups with %i distinct variants', (kind, groups, variants) => {
    const [, kindGroups] = builtinVariantGroups.find(([k]) => k === kind)!
    expect(kindGroups).toHaveLength(groups)
    expect(variantsOfKind(kind)).toHaveLength(variants)
  })

  it('are in the kind order given, surname, place', () => {
    const kinds = variantRows.map((s) => s.params![1])
    expect([...new Set(kinds)]).toEqual(['given', 'surname', 'place'])
  })

  it('never repeat a kind, canonical and variant, so no statement is skipped', () => {
    const triples = variantRows.map((s) => JSON.stringify(s.params!.slice(1)))
    expect(new Set(triples).size).toBe(triples.length)
  })

  it('give each row its own record id', () => {
    const ids = variantRows.map((s) => s.params![0])
    expect(new Set(ids).size).toBe(ids.length)
  })

  it('have no empty or padded spellings and no duplicate group', () => {
    for (const [kind, groups] of builtinVariantGroups) {
      const canonicals = groups.map(([canonical]) => canonical)
      expect(new Set(canonicals).size, kind).toBe(canonicals.length)
      for (const [canonical, variants] of groups) {
        for (const text of [canonical, ...variants]) expect(text).toMatch(/^\S(.*\S)?$/)
      }
    }
  })

  it('take a variant listed twice in a group once, and keep a variant equal to its canonical form', () => {
    const ids = ['a', 'b', 'c', 'd']
    const rows = variantStatements([['surname', [['Visser', ['Visscher', 'Vissers', 'Visscher']], ['Dekker', ['Dekker']]]]], () => ids.shift()!)
    expect(rows.map((s) => s.params)).toEqual([
      ['a', 'surname', 'Visser', 'Visscher'],
      ['b', 'surname', 'Visser', 'Vissers'],
      ['c', 'surname', 'Dekker', 'Dekker'],
    ])
  })

  it('let a variant belong to several groups', () => {
    const groupsWithCor = variantsOfKind('given').filter((s) => s.params![3] === 'Cor').map((s) => s.params![2])
    expect(groupsWithCor).toEqual(['Cornelis', 'Cornelia'])
    expect(surnameVariants.find(([c]) => c === 'Dekker')![1]).toContain('Dekker')
  })
})

describe('default settings', () => {
  it('are JSON text in their fixed order', () => {
    expect(settingRows.map((s) => s.params)).toEqual([
      ['locale', '"nl"'],
      ['shortcuts-profile', '"aldfaer"'],
      ['rules', '{"profile":"default","overrides":{}}'],
      ['autosnapshot_minutes', '15'],
      ['privacy_rules', '{"livingWithinYears":110,"deceasedWithinYears":0}'],
    ])
  })
})
