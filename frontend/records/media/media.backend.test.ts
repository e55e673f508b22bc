import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels, loggedOps } from '@/records/testing/recordRows'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { CommandBus } from '@/versions/CommandBus'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import {
  addMedia,
  captionMedia,
  deleteMedia,
  hashMedia,
  linkMedia,
  reorderMedia,
  setPrimaryMedia,
  unlinkMedia,
  updateMedia,
} from './commands'
import { findMediaByHash, getMedia, listMedia } from './queries'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const bus = () => new CommandBus(tree.db, createTreeEvents())
const toPerson = { targetType: 'person', targetId: 'p1' }

const linksOf = async () =>
  (await getMedia(tree.db, 'person', 'p1')).map((view) => [view.fileName, view.isPrimary])

describe('media commands', () => {
  it('add files to a person in order, the first primary, and refuse linking one twice', async () => {
    const b = bus()
    const { result: first } = await b.execute(addMedia, { fileName: 'a.jpg', originalName: 'Opa.jpg', title: '  ', link: toPerson })
    await b.execute(addMedia, { fileName: 'b.jpg', link: { ...toPerson, caption: ' Bruiloft ' } })
    const { result: loose } = await b.execute(addMedia, { fileName: 'c.jpg', hash: 'h3' })
    expect(loose.linkId).toBeNull()
    await expect(b.execute(linkMedia, { mediaId: first.mediaId, ...toPerson })).rejects.toThrow('this file is already linked here')
    await expect(b.execute(linkMedia, { mediaId: 'gone', ...toPerson })).rejects.toThrow('unknown media')
    await b.execute(linkMedia, { mediaId: loose.mediaId, ...toPerson })
    expect(await linksOf()).toEqual([
      ['a.jpg', true],
      ['b.jpg', false],
      ['c.jpg', false],
    ])
    expect((await getMedia(tree.db, 'person', 'p1'))[1]).toMatchObject({ caption: 'Bruiloft', title: null, linkId: expect.any(String) })
    expect(await loggedLabels(tree.db)).toEqual(['Bestand toegevoegd: Opa.jpg', 'Bestand toegevoegd: b.jpg', 'Bestand toegevoegd: c.jpg', 'Bestand gekoppeld'])
    expect(await findMediaByHash(tree.db, 'h3')).toMatchObject({ id: loose.mediaId, fileName: 'c.jpg', linkId: null })
    expect(await findMediaByHash(tree.db, 'nope')).toBeNull()
  })

  it('hand the primary mark on when the primary link goes, and leave the others alone otherwise', async () => {
    const b = bus()
    const ids: string[] = []
    for (const fileName of ['a.jpg', 'b.jpg', 'c.jpg']) ids.push((await b.execute(addMedia, { fileName, link: toPerson })).result.linkId!)
    await b.execute(unlinkMedia, { linkId: ids[1] })
    expect(await linksOf()).toEqual([
      ['a.jpg', true],
      ['c.jpg', false],
    ])
    await b.execute(unlinkMedia, { linkId: ids[0] })
    expect(await linksOf()).toEqual([['c.jpg', true]])
    expect(await b.execute(unlinkMedia, { linkId: 'gone' })).toMatchObject({ changeCount: 0 })
  })

  it('set the primary link, reorder, caption and describe, writing nothing that does not change', async () => {
    const b = bus()
    const ids: string[] = []
    for (const fileName of ['a.jpg', 'b.jpg', 'c.jpg']) ids.push((await b.execute(addMedia, { fileName, link: toPerson })).result.linkId!)
    expect(await b.execute(setPrimaryMedia, { linkId: ids[0] })).toMatchObject({ changeCount: 0 })
    await b.execute(setPrimaryMedia, { linkId: ids[2] })
    await expect(b.execute(setPrimaryMedia, { linkId: 'gone' })).rejects.toThrow('unknown media link')
    await b.execute(reorderMedia, { order: [ids[2], 'gone', ids[0], ids[1]] })
    expect(await linksOf()).toEqual([
      ['c.jpg', true],
      ['a.jpg', false],
      ['b.jpg', false],
    ])
    expect(await tree.db.query('SELECT sort_order FROM media_links ORDER BY sort_order')).toEqual([{ sort_order: 0 }, { sort_order: 2 }, { sort_order: 3 }])
    await b.execute(captionMedia, { linkId: ids[0], caption: '  ' })
    const [{ media_id: mediaId }] = await tree.db.query('SELECT media_id FROM media_links WHERE id = ?', [ids[0]])
    await b.execute(updateMedia, { id: String(mediaId), title: ' Opa ', date: { kind: 'period', from: { year: 1920 }, to: { year: 1930 } }, publish: false })
    expect(await tree.db.query('SELECT title, date_kind, date1, publish FROM media WHERE id = ?', [mediaId])).toEqual([
      { title: 'Opa', date_kind: 'period', date1: '1920', publish: 0 },
    ])
    await b.execute(hashMedia, { id: String(mediaId), hash: 'h1' })
    expect(await b.execute(hashMedia, { id: String(mediaId), hash: 'h2' })).toMatchObject({ changeCount: 0 })
    expect(await b.execute(hashMedia, { id: 'gone', hash: 'h2' })).toMatchObject({ changeCount: 0 })
    expect((await findMediaByHash(tree.db, 'h1'))?.id).toBe(mediaId)
  })

  it('delete a record with its links, preview uses, notes with their marks and citations; one undo restores all', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }, { id: 'p2' }]],
      ['sources', [{ id: 's1', title: 'Fotoboek' }]],
      ['media', [{ id: 'm1', file_name: 'akte.png' }]],
      [
        'media_links',
        [
          { id: 'l1', media_id: 'm1', target_type: 'person', target_id: 'p1', is_primary: 1 },
          { id: 'l2', media_id: 'm1', target_type: 'person', target_id: 'p2', is_primary: 1 },
        ],
      ],
      ['links', [{ id: 'w1', target_type: 'person', target_id: 'p1', url: 'https://example.org', image_media_id: 'm1' }]],
      ['notes', [{ id: 'n1', target_type: 'media', target_id: 'm1', field: 'ai:transcript', text: 'Heden compareerde' }]],
      ['ai_note_marks', [{ id: 'k1', note_id: 'n1', fragment_text: 'Heden', fragment_hash: 'h' }]],
      ['citations', [{ id: 'c1', source_id: 's1', target_type: 'media', target_id: 'm1' }]],
    ])
    const b = bus()
    const before = await treeState(tree.db)
    await b.execute(deleteMedia, { id: 'm1', name: 'akte.png' })
    expect(await loggedOps(tree.db)).toEqual([
      ['media_links', 'delete'],
      ['media_links', 'delete'],
      ['links', 'update'],
      ['citations', 'delete'],
      ['ai_note_marks', 'delete'],
      ['notes', 'delete'],
      ['media', 'delete'],
    ])
    expect(await loggedLabels(tree.db)).toEqual(['Bestand verwijderd: akte.png'])
    expect(await tree.db.query('SELECT image_media_id FROM links')).toEqual([{ image_media_id: null }])
    await b.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })
})

describe('listMedia', () => {
  it('lists the newest records first, at most the limit, with their link counts', async () => {
    await insertRows(tree.db, [
      ['media', Array.from({ length: 2_500 }, (_, i) => ({ id: `m${String(i).padStart(4, '0')}`, file_name: `f${i}.jpg`, created_at: new Date(Date.UTC(2026, 0, 1) + i * 1000).toISOString() }))],
      ['media_links', [{ id: 'l1', media_id: 'm2499', target_type: 'person', target_id: 'p1' }]],
    ])
    const listed = await listMedia(tree.db)
    expect(listed).toHaveLength(2_000)
    expect(listed[0]).toMatchObject({ id: 'm2499', linkCount: 1 })
    expect(await listMedia(tree.db, 3)).toHaveLength(3)
  })
})
