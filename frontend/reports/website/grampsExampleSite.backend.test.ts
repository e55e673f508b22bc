// The website of the example tree that comes with Gramps (2,157 persons): a page for
// everyone the filter leaves, no link that leads nowhere, and every page well-formed as
// libxml2's HTML parser reads the written files.
import { spawnSync } from 'node:child_process'
import { existsSync, readFileSync } from 'node:fs'
import { join, posix } from 'node:path'
import { describe, expect, it } from 'vitest'
import { commitImport } from '@/exchange/commit'
import { grampsToGedcomTree } from '@/exchange/convert'
import { mapGedcomToRows } from '@/exchange/import'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useBackend } from '../../../tests/support/channel'
import { writePublishResult } from '../publish/writePublishResult'
import { useSceneTree } from '../testing/backendScene'
import { settingsWith } from '../testing/reportPersons'
import { publishSite } from './publishSite'

const example = '/usr/share/doc/gramps/example/gramps/example.gramps'
const { home } = useBackend()
const tree = useSceneTree()

/** The pages' links and image sources that are not addresses elsewhere. */
function localTargets(path: string, content: string): string[] {
  return [...content.matchAll(/(?:href|src)="([^"#]+)"/g)].map(([, target]) => posix.normalize(posix.join(posix.dirname(path), decodeURIComponent(target)))).filter((target) => !target.startsWith('http'))
}

describe.runIf(existsSync(example))('the website of the Gramps example tree', () => {
  it('has a page for each person the filter leaves, no dead link and only well-formed pages', { timeout: 240_000 }, async () => {
    await commitImport(tree.db(), tree.bus(), mapGedcomToRows(grampsToGedcomTree(readFileSync(example, 'utf8')).doc), { mode: 'new' })
    const site = await publishSite(tree.db(), settingsWith(), {}, new Date('2026-06-01T00:00:00Z'))
    for (const language of ['nl', 'en']) {
      const pages = site.files.filter((file) => file.path.startsWith(`${language}/persons/`))
      expect(pages.length + site.hidden).toBe(2157)
      expect(JSON.parse(site.files.find((file) => file.path === `${language}/search.json`)!.content)).toHaveLength(pages.length)
    }
    const written = new Set([...site.files.map((file) => file.path), ...site.media.map((item) => item.path)])
    const dead = site.files.filter((file) => file.path.endsWith('.html')).flatMap((file) => localTargets(file.path, file.content).filter((target) => !written.has(target)).map((target) => `${file.path} → ${target}`))
    expect(dead).toEqual([])

    const folder = join(scratchFolder(home), 'site')
    await writePublishResult(folder, site, null)
    const htmlFiles = site.files.filter((file) => file.path.endsWith('.html')).map((file) => join(folder, file.path))
    for (let at = 0; at < htmlFiles.length; at += 1000) {
      const run = spawnSync('xmllint', ['--html', '--noout', ...htmlFiles.slice(at, at + 1000)], { encoding: 'utf8' })
      const errors = run.stderr.split('\n').filter((line) => line.includes('error') && !/Tag (header|main|footer) invalid/.test(line))
      expect(errors).toEqual([])
    }
  })
})
