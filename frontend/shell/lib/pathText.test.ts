import { describe, expect, it } from 'vitest'
import { baseName, dirName, joinPath } from './pathText'

describe('path texts', () => {
  it.each([
    ['C:\\Users\\a\\tree.ged', 'C:\\Users\\a', 'tree.ged'],
    ['/home/a/tree.ged', '/home/a', 'tree.ged'],
    ['/tree.ged', '.', 'tree.ged'],
    ['/home/a/', '/home/a', ''],
  ])('%s', (path, folder, name) => {
    expect(dirName(path)).toBe(folder)
    expect(baseName(path)).toBe(name)
  })

  it('joins with one "/" whatever the folder ends in', () => {
    expect(joinPath('C:\\a\\', 'b.jpg')).toBe('C:\\a/b.jpg')
    expect(joinPath('/a//', 'b.jpg')).toBe('/a/b.jpg')
  })
})
