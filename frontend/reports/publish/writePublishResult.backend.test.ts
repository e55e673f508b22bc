// Writing a publication through the back end's file commands: files and photos land under
// the chosen folder, a folder that holds anything is refused untouched, and a path that
// would leave the folder is refused before anything is written.
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { PublishResult } from './publishResult'
import { writePublishResult } from './writePublishResult'

const { home } = useBackend()

function treeFolderWith(photo: string): string {
  const folder = scratchFolder(home)
  mkdirSync(join(folder, 'media'))
  writeFileSync(join(folder, 'media', photo), 'jpeg bytes')
  return folder
}

const site = (fields: Partial<PublishResult> = {}): PublishResult => ({
  files: [
    { path: 'style.css', content: 'body{}' },
    { path: 'nl/persons/S.html', content: '<h1>Pieter — Sneek</h1>' },
  ],
  media: [{ fileName: 'pieter.jpg', path: 'media/pieter.jpg' }],
  hidden: 2,
  ...fields,
})

describe('writing a publication into a folder', () => {
  it('writes each file as UTF-8 in its folders and copies the photos from the tree', async () => {
    const target = join(scratchFolder(home), 'nieuw')
    expect(await writePublishResult(target, site(), treeFolderWith('pieter.jpg'))).toBe(3)
    expect(await writePublishResult(scratchFolder(home), site(), treeFolderWith('pieter.jpg'))).toBe(3)
    expect(readFileSync(join(target, 'nl/persons/S.html'), 'utf8')).toBe('<h1>Pieter — Sneek</h1>')
    expect(readFileSync(join(target, 'media/pieter.jpg'), 'utf8')).toBe('jpeg bytes')
    expect(await writePublishResult(join(scratchFolder(home), 'zonder-boom'), site(), null)).toBe(2)
  })

  it('writes a site of more files than one call takes, and a file longer than a batch, each whole', async () => {
    const target = join(scratchFolder(home), 'groot')
    const pages = Array.from({ length: 1201 }, (_, at) => ({ path: `nl/persons/P${at}.html`, content: `<p>persoon ${at} — ë</p>` }))
    const long = { path: 'search/index.json', content: 'ë'.repeat(3.5 * 1024 * 1024) }
    expect(await writePublishResult(target, site({ files: [...pages, long], media: [] }), null)).toBe(1202)
    expect(readdirSync(join(target, 'nl/persons'))).toHaveLength(1201)
    expect(readFileSync(join(target, 'nl/persons/P1200.html'), 'utf8')).toBe('<p>persoon 1200 — ë</p>')
    expect(readFileSync(join(target, 'search/index.json'), 'utf8')).toBe(long.content)
  })

  it.each([
    ['a file the result would write', 'nl/persons/S.html'],
    ['a file of its own', 'notes/mine.txt'],
  ])('refuses a folder that holds %s, and leaves the folder as it was', async (_case, path) => {
    const target = scratchFolder(home)
    mkdirSync(dirname(join(target, path)), { recursive: true })
    writeFileSync(join(target, path), 'mine')
    await expect(writePublishResult(target, site(), treeFolderWith('pieter.jpg'))).rejects.toThrow(`refused: ${target} already holds files; choose an empty or new folder`)
    expect(readFileSync(join(target, path), 'utf8')).toBe('mine')
    expect(existsSync(join(target, 'style.css'))).toBe(false)
  })

  it.each([
    ['a file path that climbs', site({ files: [{ path: 'nl/../../.bashrc', content: 'x' }] })],
    ['an absolute file path', site({ files: [{ path: '/tmp/x.html', content: 'x' }] })],
    ['a media path with a backslash', site({ media: [{ fileName: 'a.jpg', path: 'media\\..\\a.jpg' }] })],
    ['a media file name that climbs', site({ media: [{ fileName: '../tree.db', path: 'media/tree.db' }] })],
  ])('refuses %s before writing anything', async (_case, result) => {
    const target = scratchFolder(home)
    await expect(writePublishResult(target, result, treeFolderWith('a.jpg'))).rejects.toThrow(/^refused: .* is no plain relative path/)
    expect(readdirSync(target)).toEqual([])
  })
})
