import { describe, expect, it } from 'vitest'
import { ImportFile, insideFolder } from './importFile'

/** The media folders as `open` sets them, without reading a file. */
function fileWithFolders(folders: string[], gedzip = false): ImportFile {
  const file = new ImportFile()
  Object.assign(file, { mediaFolders: folders, gedzip, chosen: '/home/a/tree.ged' })
  return file
}

describe('where the media an import names are looked for', () => {
  it.each([
    ['a relative path', 'foto/a.jpg', ['/home/a/foto/a.jpg', '/home/a/a.jpg']],
    ['a Windows path of another computer: only its name, next to the file', 'C:\\Users\\b\\a.jpg', ['/home/a/a.jpg']],
    ['an absolute path: only its name', '/etc/passwd', ['/home/a/passwd']],
    ['a ".." escape: only its name', '../../etc/passwd', ['/home/a/passwd']],
    ['a path that is only ".."', '..', []],
  ])('%s', (_, path, expected) => {
    expect(fileWithFolders(['/home/a']).candidates(path)).toEqual(expected)
  })

  it('looks in the GEDZIP folder first, then in the unpacked root, with archive paths normalised', () => {
    const file = fileWithFolders(['/tmp/verdalin-import-1/fam', '/tmp/verdalin-import-1'], true)
    expect(file.candidates('./foto%201.jpg')).toEqual([
      '/tmp/verdalin-import-1/fam/foto 1.jpg',
      '/tmp/verdalin-import-1/foto 1.jpg',
      '/tmp/verdalin-import-1/fam/foto%201.jpg',
      '/tmp/verdalin-import-1/foto%201.jpg',
    ])
    // Decoded it escapes, so it is kept as written: a folder literally named "%2E%2E".
    expect(file.candidates('%2E%2E/%2E%2E/etc/passwd')).toEqual([
      '/tmp/verdalin-import-1/fam/%2E%2E/%2E%2E/etc/passwd',
      '/tmp/verdalin-import-1/%2E%2E/%2E%2E/etc/passwd',
      '/tmp/verdalin-import-1/fam/passwd',
      '/tmp/verdalin-import-1/passwd',
    ])
  })

  it('keeps a media base of a Gramps file only when it stays inside the file’s folder', () => {
    expect(insideFolder('media/foto')).toBe('media/foto')
    expect(insideFolder('./media/')).toBe('media')
    expect(insideFolder('/home/other/media')).toBeNull()
    expect(insideFolder('media/../../x')).toBeNull()
  })

  it('finds nothing without a chosen file or an open tree', async () => {
    expect(await new ImportFile().resolveMedia('/t.verdalin', 'a.jpg')).toBeNull()
    expect(await fileWithFolders(['/home/a']).resolveMedia(null, 'a.jpg')).toBeNull()
  })
})
