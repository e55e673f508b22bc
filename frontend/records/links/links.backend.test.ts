import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { oneOfEach } from '@/records/testing/oneOfEach'
import { changeRows, indexEntries, treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addLink, refreshLink, removeLink } from './commands'
import { getLinks } from './queries/getLinks'
import { webAddressFromText } from './webAddress'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

beforeEach(async () => {
  await oneOfEach(tree.db)
})

const add = (url: string, targetType = 'person', targetId = 'p1', title?: string) =>
  tree.bus.execute(addLink, { targetType, targetId, url, title }).then((answer) => answer.result)

describe('web links', () => {
  it('are stored trimmed, in order per record, with their provider, and undo exactly', async () => {
    const start = await treeState(tree.db)
    await add('  https://www.openarchieven.nl/gra:1 ', 'person', 'p1', '  Doopakte ')
    await add(webAddressFromText('fy.wikipedia.org/wiki/Snits'), 'person', 'p1', '   ')
    await add('https://example.org/kaart', 'place', 'pl1')
    expect((await getLinks(tree.db, 'person', 'p1')).map((link) => [link.url, link.title, link.provider, link.status, link.fetchedAt])).toEqual([
      ['https://www.openarchieven.nl/gra:1', 'Doopakte', 'openarch', null, null],
      ['https://fy.wikipedia.org/wiki/Snits', null, 'wikipedia', null, null],
    ])
    expect(await tree.db.query('SELECT target_id, sort_order FROM links ORDER BY target_id, sort_order')).toEqual([
      { target_id: 'p1', sort_order: 0 },
      { target_id: 'p1', sort_order: 1 },
      { target_id: 'pl1', sort_order: 0 },
    ])
    expect((await changeRows(tree.db))[0].command_label).toBe('Link toegevoegd:   https://www.openarchieven.nl/gra:1 ')
    expect((await indexEntries(tree.db)).map((entry) => entry.content)).toEqual(
      expect.arrayContaining(['https://www.openarchieven.nl/gra:1', 'https://fy.wikipedia.org/wiki/Snits', 'https://example.org/kaart']),
    )
    for (let i = 0; i < 3; i++) await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(start)
    expect(await indexEntries(tree.db)).toEqual([])
  })

  it.each([
    ['ftp://example.org/akte.pdf', 'a link must start with http:// or https://'],
    ['javascript:alert(1)', 'a link must start with http:// or https://'],
    [webAddressFromText('javascript:alert(1)'), 'not a web address: https://javascript:alert(1)'],
    ['https://', 'not a web address: https://'],
  ])('refuses %j and writes nothing', async (url, message) => {
    const before = await treeState(tree.db)
    await expect(add(url)).rejects.toThrow(message)
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('keeps the preview image when a refresh brings none, and a removal undoes exactly', async () => {
    const id = await add('https://www.delpher.nl/nl/kranten/view?id=1')
    await tree.bus.execute(refreshLink, { id, status: 200, fetchedAt: '2026-02-01T10:00:00.000Z', title: ' Leeuwarder Courant ', imageMediaId: 'm1' })
    await tree.bus.execute(refreshLink, { id, status: 404, fetchedAt: '2026-03-01T10:00:00.000Z', description: '' })
    const [link] = await getLinks(tree.db, 'person', 'p1')
    expect(link).toMatchObject({ title: 'Leeuwarder Courant', description: null, imageMediaId: 'm1', status: 404, fetchedAt: '2026-03-01T10:00:00.000Z' })
    const before = await treeState(tree.db)
    await tree.bus.execute(removeLink, { id })
    expect(await getLinks(tree.db, 'person', 'p1')).toEqual([])
    expect(await tree.db.query("SELECT id FROM media WHERE id = 'm1'")).toHaveLength(1)
    expect((await changeRows(tree.db)).map((row) => row.command_label).slice(1)).toEqual(['Link vernieuwd', 'Link vernieuwd', 'Link verwijderd'])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
    await expect(tree.bus.execute(removeLink, { id: 'gone' })).rejects.toThrow('delete: links gone does not exist')
    await expect(tree.bus.execute(refreshLink, { id: 'gone', status: null, fetchedAt: 'x' })).rejects.toThrow('update: links gone does not exist')
  })
})
