import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { addLink } from '@/records/links/commands'
import { getLinks } from '@/records/links/queries'
import { addMedia } from '@/records/media/commands'
import { loggedLabels } from '@/records/testing/recordRows'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { CommandBus } from '@/versions/CommandBus'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { storeLinkPreview, type LinkPreview, type RunCommand } from './linkPreview'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const noPreview: LinkPreview = {
  status: null,
  title: null,
  description: null,
  imageFile: null,
  imageMime: null,
  imageHash: null,
  imageWidth: null,
  imageHeight: null,
}

function withImage(linkId: string, extension: string, hash: string): LinkPreview {
  const mime = extension === 'png' ? 'image/png' : 'image/jpeg'
  return { ...noPreview, status: 200, imageFile: `link-${linkId}.${extension}`, imageMime: mime, imageHash: hash, imageWidth: 64, imageHeight: 32 }
}

async function setUp() {
  const bus = new CommandBus(tree.db, createTreeEvents())
  const run: RunCommand = (command, args) => bus.execute(command, args)
  const { result: id } = await bus.execute(addLink, { targetType: 'person', targetId: 'p1', url: 'https://example.org/a', title: 'Eigen titel' })
  const link = async () => (await getLinks(tree.db, 'person', 'p1'))[0]
  const media = () => tree.db.query('SELECT id, file_name, mime, hash, width FROM media ORDER BY file_name')
  return { bus, run, id, link, media }
}

describe('storing a fetched link preview', () => {
  it('keeps one image record per link: a later image replaces its file, a fetch without image keeps it', async () => {
    const { run, id, link, media } = await setUp()
    await storeLinkPreview(tree.db, run, await link(), { ...withImage(id, 'png', 'h1'), title: 'Stamboom', description: 'Over de familie' })
    const first = await link()
    expect(first).toMatchObject({ title: 'Stamboom', description: 'Over de familie', status: 200, imageMediaId: expect.any(String) })
    expect(first.fetchedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/)

    await storeLinkPreview(tree.db, run, first, withImage(id, 'jpg', 'h2'))
    const second = await link()
    expect(second).toMatchObject({ imageMediaId: first.imageMediaId, title: 'Stamboom', description: 'Over de familie' })
    expect(await media()).toEqual([{ id: first.imageMediaId, file_name: `link-${id}.jpg`, mime: 'image/jpeg', hash: 'h2', width: 64 }])

    await storeLinkPreview(tree.db, run, second, { ...noPreview, status: 404 })
    expect(await link()).toMatchObject({ imageMediaId: first.imageMediaId, status: 404 })
    expect(await media()).toHaveLength(1)
    expect(await loggedLabels(tree.db)).toEqual([
      'Link toegevoegd: https://example.org/a',
      `Bestand toegevoegd: link-${id}.png`,
      'Link vernieuwd',
      `Bestand vervangen: link-${id}.jpg`,
    ])
  })

  it('leaves a picture that is not the link own preview alone and records a new one', async () => {
    const { bus, run, id, link, media } = await setUp()
    const { result } = await bus.execute(addMedia, { fileName: 'opa.jpg', hash: 'h0' })
    await storeLinkPreview(tree.db, run, { ...(await link()), imageMediaId: result.mediaId }, withImage(id, 'png', 'h1'))
    const files = await media()
    expect(files.map((row) => [row.file_name, row.hash])).toEqual([
      [`link-${id}.png`, 'h1'],
      ['opa.jpg', 'h0'],
    ])
    expect((await link()).imageMediaId).toBe(files[0].id)
  })

  it('writes an answer without anything as an unreachable fetch, keeping the stored texts', async () => {
    const { run, link } = await setUp()
    await storeLinkPreview(tree.db, run, await link(), noPreview)
    expect(await link()).toMatchObject({ title: 'Eigen titel', description: null, status: null, imageMediaId: null, fetchedAt: expect.any(String) })
  })
})
