import { createHash } from 'node:crypto'
import { readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../tests/support/channel'
import { deleteMedia } from '@/records/media/commands'
import { getMedia, listMedia } from '@/records/media/queries'
import { setNote } from '@/records/notes/commands'
import { createPerson } from '@/records/persons/commands'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { mediaFileExists } from '../mediaFiles'
import { useMediaStore } from './media'

const { home } = useBackend()

// A 1 × 1 PNG, so the back end also reads a size from it.
const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYPj/HwADAgH/ymlLxQAAAABJRU5ErkJggg==', 'base64')

let treeStore: ReturnType<typeof useTreeStore>
let folder: string
let info: ReturnType<typeof vi.spyOn>
let error: ReturnType<typeof vi.spyOn>

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  folder = scratchFolder(home)
  expect(await treeStore.create(folder, 'Familie Bakker')).toBe(true)
  info = vi.spyOn(toast, 'info').mockImplementation(() => 0)
  error = vi.spyOn(toast, 'error').mockImplementation(() => 0)
})
afterEach(async () => {
  vi.restoreAllMocks()
  await treeStore.close()
})

async function person(given: string): Promise<{ type: string; id: string }> {
  const answer = await treeStore.execute(createPerson, { name: { given, surname: 'Bakker' } })
  return { type: 'person', id: answer!.result }
}

function pictureFile(name: string, bytes: Buffer = png): string {
  const path = join(folder, name)
  writeFileSync(path, bytes)
  return path
}

const mediaFolderPath = (fileName: string) => join(treeStore.tree!.path, 'media', fileName)

describe('attaching files', () => {
  it('records a picture once with the hash of its stored file, links it again elsewhere and refuses a second link to the same person', async () => {
    const media = useMediaStore()
    const [anna, piet] = [await person('Anna'), await person('Piet')]
    const photo = pictureFile('Opa.PNG')

    await media.attach([photo], anna)
    const [record] = await listMedia(treeStore.tree!.db)
    expect(record).toMatchObject({ originalName: 'Opa.PNG', mime: 'image/png', width: 1, height: 1, linkCount: 1 })
    expect(record.fileName).toMatch(/^[0-9a-f-]{36}\.png$/)
    expect(record.hash).toBe(createHash('sha256').update(readFileSync(mediaFolderPath(record.fileName))).digest('hex'))

    // The same content under another name, for another person: linked, not recorded again.
    await media.attach([pictureFile('kopie.png')], piet)
    expect(info).toHaveBeenCalledWith('kopie.png stond al in deze stamboom en is gekoppeld.')
    expect((await listMedia(treeStore.tree!.db)).map((m) => [m.id, m.linkCount])).toEqual([[record.id, 2]])

    // The same picture again for the same person: refused, no second link and no info.
    info.mockClear()
    await media.attach([photo], anna)
    expect(error).toHaveBeenCalledWith('Er ging iets mis: this file is already linked here', expect.anything())
    expect(info).not.toHaveBeenCalled()
    expect(await getMedia(treeStore.tree!.db, 'person', anna.id)).toHaveLength(1)
  })

  it('handles the other files of a list when one cannot be read, and names pasted images without a name', async () => {
    const media = useMediaStore()
    const anna = await person('Anna')
    await media.attach([pictureFile('a.txt', Buffer.from('een')), join(folder, 'weg.jpg'), pictureFile('c.txt', Buffer.from('drie'))], anna)
    expect(error).toHaveBeenCalledTimes(1)
    expect(error.mock.calls[0]![0]).toMatch(/^Er ging iets mis: io error: /)
    expect((await getMedia(treeStore.tree!.db, 'person', anna.id)).map((m) => m.originalName)).toEqual(['a.txt', 'c.txt'])

    await media.attachPasted([new File([new Uint8Array(png)], ''), new File([], 'leeg.txt')], anna)
    const pasted = (await getMedia(treeStore.tree!.db, 'person', anna.id)).slice(2)
    expect(pasted.map((m) => [m.originalName, m.mime])).toEqual([
      ['Geplakte afbeelding.png', 'image/png'],
      ['leeg.txt', 'text/plain'],
    ])
    expect(pasted[1]!.hash).toBe(createHash('sha256').digest('hex'))
  })

  it('does nothing without an open tree', async () => {
    await treeStore.close()
    await useMediaStore().attach([pictureFile('x.png')], { type: 'person', id: 'p1' })
    expect(error).not.toHaveBeenCalled()
  })
})

describe('deleting a media record', () => {
  it('removes it from every person and its notes, keeps the file, and one undo brings links and notes back', async () => {
    const media = useMediaStore()
    const people = [await person('Anna'), await person('Piet'), await person('Kees')]
    for (const target of people) await media.attach([pictureFile('trouwfoto.png')], target)
    const [record] = await listMedia(treeStore.tree!.db)
    await treeStore.execute(setNote, { targetType: 'media', targetId: record!.id, text: 'Trouwdag 1921' })
    const notes = () => treeStore.tree!.db.query('SELECT text FROM notes WHERE target_type = ? AND target_id = ?', ['media', record!.id])
    const linked = async () => Promise.all(people.map(async (p) => (await getMedia(treeStore.tree!.db, 'person', p.id)).map((m) => m.id)))

    await treeStore.execute(deleteMedia, { id: record!.id, name: record!.originalName! })
    expect(await listMedia(treeStore.tree!.db)).toEqual([])
    expect(await linked()).toEqual([[], [], []])
    expect(await notes()).toEqual([])
    expect(await mediaFileExists(treeStore.tree!.path, record!.fileName)).toBe(true)

    await treeStore.bus!.undo()
    expect(await linked()).toEqual([[record!.id], [record!.id], [record!.id]])
    expect(await notes()).toEqual([{ text: 'Trouwdag 1921' }])
    expect(await listMedia(treeStore.tree!.db)).toEqual([record])
  })
})
