import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { seedStatements } from '@/tree/seed/seedStatements'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { changeRows, engineTree, treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addVariant, importThesaurus, removeVariant, removeVariantGroup } from './commands'
import { expandVariants } from './queries/expandVariants'
import { exportThesaurus, listThesaurus } from './queries/listThesaurus'
import type { ThesaurusData } from './thesaurusData'
import { readThesaurusFile, thesaurusFileText } from './thesaurusFile'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const labels = async (db = tree.db) => [...new Set((await changeRows(db)).map((row) => row.command_label))]
const rows = (db = tree.db) => db.query('SELECT kind, canonical, variant, is_builtin FROM name_variants ORDER BY kind, canonical, variant')
const seed = (db: TreeDb) => db.executeBatch(seedStatements())

describe('thesaurus.add and the removals', () => {
  it('write the group row once, then only the new spelling; a blank spelling does nothing', async () => {
    const add = (canonical: string, variant: string) => tree.bus.execute(addVariant, { kind: 'given', canonical, variant })
    expect((await add(' Jan ', 'Jantje ')).changeCount).toBe(2)
    expect((await add('Jan', 'Janneke')).changeCount).toBe(1)
    expect((await add('Pieter', 'Pieter')).changeCount).toBe(1)
    expect((await add('Jan', '   ')).changeCount).toBe(0)
    expect((await add('Jan', 'Jantje')).changeCount).toBe(0)
    expect(await rows()).toEqual([
      { kind: 'given', canonical: 'Jan', variant: 'Jan', is_builtin: 0 },
      { kind: 'given', canonical: 'Jan', variant: 'Janneke', is_builtin: 0 },
      { kind: 'given', canonical: 'Jan', variant: 'Jantje', is_builtin: 0 },
      { kind: 'given', canonical: 'Pieter', variant: 'Pieter', is_builtin: 0 },
    ])
    expect(await labels()).toEqual(['Variant toegevoegd: Jantje  →  Jan ', 'Variant toegevoegd: Janneke → Jan', 'Variant toegevoegd: Pieter → Pieter'])
    await expect(tree.bus.execute(addVariant, { kind: 'nickname' as 'given', canonical: 'Jan', variant: 'Jantje' })).rejects.toThrow(
      'unknown variant kind: nickname',
    )
  })

  it('leave a user group visible with its own row when its last variant goes', async () => {
    await tree.bus.execute(addVariant, { kind: 'place', canonical: 'Sneek', variant: 'Snits' })
    const [group] = await listThesaurus(tree.db)
    const snits = group.variants.find((variant) => variant.variant === 'Snits')!
    await tree.bus.execute(removeVariant, { id: snits.id })
    expect(await listThesaurus(tree.db)).toEqual([{ kind: 'place', canonical: 'Sneek', variants: [{ id: expect.any(String), variant: 'Sneek', builtin: false }] }])
    await expect(tree.bus.execute(removeVariant, { id: snits.id })).rejects.toThrow(`delete: name_variants ${snits.id} does not exist`)
    expect((await labels()).at(-1)).toBe('Variant verwijderd')
  })

  it('remove a built-in group whole in one step that undoes exactly, and pass over an unknown group', async () => {
    await seed(tree.db)
    const before = await treeState(tree.db)
    await tree.bus.execute(removeVariantGroup, { kind: 'given', canonical: 'Johannes' })
    expect(await tree.db.query("SELECT id FROM name_variants WHERE kind = 'given' AND canonical = 'Johannes'")).toEqual([])
    expect(await labels()).toEqual(['Groep verwijderd: Johannes'])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
    expect((await tree.bus.execute(removeVariantGroup, { kind: 'surname', canonical: 'Johannes' })).changeCount).toBe(0)
  })
})

describe('expandVariants', () => {
  beforeEach(() => seed(tree.db))

  it('gives the folded name first, then the spellings of every group that holds it', async () => {
    const spellings = await expandVariants(tree.db, '  JAN ')
    expect(spellings.slice(0, 3)).toEqual(['jan', 'johannes', 'johan'])
    expect(spellings).toContain('hans')
    expect(new Set(spellings).size).toBe(spellings.length)
    await tree.bus.execute(addVariant, { kind: 'given', canonical: 'Janko', variant: 'Jan' })
    expect((await expandVariants(tree.db, 'Jan')).slice(-1)).toEqual(['janko'])
  })

  it('keeps to the kinds asked for', async () => {
    expect(await expandVariants(tree.db, 'Jan', ['surname'])).toEqual(['jan'])
    expect(await expandVariants(tree.db, 'Snits', ['place'])).toEqual(expect.arrayContaining(['snits', 'sneek']))
  })
})

describe('thesaurus.import', () => {
  it("adds nothing when a tree takes back its own exported file, built-in groups and user groups alike", async () => {
    await seed(tree.db)
    await tree.bus.execute(addVariant, { kind: 'surname', canonical: 'Visser', variant: 'Fisser' })
    const data = readThesaurusFile(thesaurusFileText(await exportThesaurus(tree.db)))
    const before = await treeState(tree.db)
    const { result, changeCount } = await tree.bus.execute(importThesaurus, { data })
    expect([result, changeCount]).toEqual([0, 0])
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('brings the groups another tree lacks, each new group with its own row, and undoes exactly', async () => {
    await seed(tree.db)
    await tree.bus.execute(addVariant, { kind: 'surname', canonical: 'Visser', variant: 'Fisser' })
    const exported = await exportThesaurus(tree.db)
    const other = await engineTree(home)
    try {
      const otherBus = new CommandBus(other, createTreeEvents())
      const before = await treeState(other)
      const { result } = await otherBus.execute(importThesaurus, { data: exported })
      expect(await exportThesaurus(other)).toEqual(exported)
      const groups = (['given', 'surname', 'place'] as const).reduce((sum, kind) => sum + exported[kind].length, 0)
      expect(result).toBe((await rows(other)).length)
      expect(await other.query("SELECT COUNT(*) AS n FROM name_variants WHERE variant = canonical")).toEqual([{ n: groups }])
      expect((await expandVariants(other, 'Fisser')).sort()).toEqual((await expandVariants(tree.db, 'Fisser')).sort())
      expect(await labels(other)).toEqual(['Thesaurus geïmporteerd'])
      await otherBus.undo()
      expect(await treeState(other)).toEqual(before)
    } finally {
      await treeHost.close(other)
    }
  })

  it('stores spellings trimmed and skips blank ones and empty groups', async () => {
    const { result } = await tree.bus.execute(importThesaurus, {
      data: { place: [[' Sneek ', '  Snits', '   ', 'Snits'], ['  ', ''], []], given: undefined },
    })
    expect(result).toBe(2)
    expect(await rows()).toEqual([
      { kind: 'place', canonical: 'Sneek', variant: 'Sneek', is_builtin: 0 },
      { kind: 'place', canonical: 'Sneek', variant: 'Snits', is_builtin: 0 },
    ])
  })

  it.each([
    ['data that is no object', [['Jan']], 'thesaurus data must be an object'],
    ['a kind that is no list', { surname: 'Visser' }, 'thesaurus surname must be a list of groups'],
    ['a group that is no list, after good ones', { given: [['Jan', 'Jantje']], place: [['Sneek'], 'Snits'] }, 'thesaurus place group 2 must be a list of texts'],
    ['a spelling that is no text', { given: [['Jan', 7]] }, 'thesaurus given group 1 must be a list of texts'],
    ['more spellings than one import takes', { place: Array.from({ length: 50_001 }, (_, i) => [`P${i}`]) }, 'thesaurus holds more than 50000 spellings'],
  ])('refuses %s as a whole and writes nothing', async (_case, data, message) => {
    await seed(tree.db)
    const before = await treeState(tree.db)
    await expect(tree.bus.execute(importThesaurus, { data: data as ThesaurusData })).rejects.toThrow(message)
    expect(await treeState(tree.db)).toEqual(before)
    expect(await changeRows(tree.db)).toEqual([])
  })
})
