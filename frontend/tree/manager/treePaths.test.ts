import { describe, expect, it } from 'vitest'
import { backupFilePath, backupInFolder, backupStamp, isPrunedLabel, nameWithSeparator, notABackupName, safeTreeFolderName, treeFolderPath } from './treePaths'

describe('tree folder path', () => {
  it.each([
    ['C:\\Stambomen\\', 'C:\\Stambomen/Familie Jansen.verdalin'],
    ['/home/anna/bomen', '/home/anna/bomen/Familie Jansen.verdalin'],
    ['/home/anna/bomen//\\', '/home/anna/bomen/Familie Jansen.verdalin'],
  ])('puts the tree under %j without its trailing separators', (folder, path) => {
    expect(treeFolderPath(folder, 'Familie Jansen')).toBe(path)
  })

  it.each(['../Familie Jansen', 'Jansen/Pietersen', 'C:\\Windows\\Jansen'])('refuses the name %j, which would leave the folder', (name) => {
    expect(() => treeFolderPath('/home/anna/bomen', name)).toThrow(nameWithSeparator)
  })
})

describe('a folder name made of a name from elsewhere', () => {
  it.each([
    ['Familie Jansen (gedeeld door Ann)', 'Familie Jansen (gedeeld door Ann)'],
    ['Jansen/Pietersen (gedeeld door a\\b)', 'Jansen-Pietersen (gedeeld door a-b)'],
    ['../../etc', '-..-etc'],
    ['Tab\tand\nnewline', 'Tab and newline'],
    ['Vraag? <ja>: "nee" | *', 'Vraag- -ja-- -nee- - -'],
    ['  ..Jansen..  ', 'Jansen'],
    ['..', 'tree-1'],
    ['', 'tree-1'],
    ['\u0001', '-'],
    ['é'.repeat(121), 'é'.repeat(120)],
  ])('makes %j into %j', (name, folder) => {
    expect(safeTreeFolderName(name, 'tree-1')).toBe(folder)
    expect(() => treeFolderPath('/home/anna', safeTreeFolderName(name, 'tree-1'))).not.toThrow()
  })
})

describe('backup file path', () => {
  const at = new Date('2026-12-14T23:27:19.123Z')

  it('writes the time with ":" and "." as "-"', () => {
    expect(backupStamp(at)).toBe('2026-12-14T23-27-19-123Z')
    expect(backupFilePath('/b/Familie Jansen.verdalin', 'pre-migration', at)).toBe(
      '/b/Familie Jansen.verdalin/backups/pre-migration-2026-12-14T23-27-19-123Z.sqlite',
    )
  })

  it('gives names of one label that sort by time', () => {
    const times = ['2026-01-02T09:59:59.999Z', '2026-01-02T10:00:00.000Z', '2026-11-01T00:00:00.000Z']
    const names = times.map((t) => backupFilePath('/t', 'view', new Date(t)))
    expect([...names].sort()).toEqual(names)
  })

  it.each([
    ['pre-migration', true],
    ['pre-import', true],
    ['pre-copy', true],
    ['veiligheidskopie', false],
    ['view', false],
    ['voor-koppelen', false],
    ['feedback', false],
  ])('prunes %s after each copy: %s', (label, pruned) => {
    expect(isPrunedLabel(label)).toBe(pruned)
  })
})

describe('a safety copy named by its file name', () => {
  it.each(['pre-import-2026-12-14T23-27-19-123Z.sqlite', '..pre-import.sqlite', 'a.sqlite'])('finds %j in the backups folder', (name) => {
    expect(backupInFolder('/home/anna/bomen/Jansen.verdalin', name)).toBe(`/home/anna/bomen/Jansen.verdalin/backups/${name}`)
  })

  it.each(['../tree.sqlite', 'sub/pre-import.sqlite', '..\\tree.sqlite', '/etc/passwd', '', '.', '..'])('refuses %j, which names no copy of that folder', (name) => {
    expect(() => backupInFolder('/home/anna/bomen/Jansen.verdalin', name)).toThrow(notABackupName)
  })
})
