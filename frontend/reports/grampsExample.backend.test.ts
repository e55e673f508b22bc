// The ancestor, descendant and surname reports on the example tree that comes with
// Gramps, against the figures Gramps' own reports and an XML count give for it.
import { existsSync, readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { commitImport } from '@/exchange/commit'
import { grampsToGedcomTree } from '@/exchange/convert'
import { mapGedcomToRows } from '@/exchange/import'
import type { TableBlock } from './document/reportDocument'
import { buildReport } from './index'
import { useSceneTree } from './testing/backendScene'
import figures from './testing/grampsExampleReports.json'
import { settingsWith } from './testing/reportPersons'
import { entries } from './testing/documentShapes'

const example = '/usr/share/doc/gramps/example/gramps/example.gramps'
const tree = useSceneTree()
// Gramps' reports show living persons too.
const settings = settingsWith({ privacy: { enabled: false, livingWithinYears: 110, deceasedWithinYears: 0, display: 'label' } })

/** The child links that are no birth relation in Gramps (adopted, custom), as [child, parent] Gramps ids. */
function nonBirthLinks(xml: string): [string, string][] {
  const ids = new Map([...xml.matchAll(/<person handle="([^"]+)"[^>]* id="([^"]+)"/g)].map(([, handle, id]) => [handle, id]))
  const links: [string, string][] = []
  for (const [, body] of xml.matchAll(/<family [^>]*>([\s\S]*?)<\/family>/g)) {
    const father = /<father hlink="([^"]+)"/.exec(body)?.[1]
    const mother = /<mother hlink="([^"]+)"/.exec(body)?.[1]
    for (const [ref, child] of body.matchAll(/<childref hlink="([^"]+)"[^>]*>/g)) {
      if (father && / frel="/.test(ref) && !/ frel="Birth"/.test(ref)) links.push([ids.get(child)!, ids.get(father)!])
      if (mother && / mrel="/.test(ref) && !/ mrel="Birth"/.test(ref)) links.push([ids.get(child)!, ids.get(mother)!])
    }
  }
  return links
}

async function importExample(): Promise<(xref: string) => Promise<string>> {
  const xml = readFileSync(example, 'utf8')
  const { doc } = grampsToGedcomTree(xml)
  await commitImport(tree.db(), tree.bus(), mapGedcomToRows(doc), { mode: 'new' })
  const personOf = async (xref: string) => {
    const [row] = await tree.db().query<{ id: string }>('SELECT id FROM persons WHERE gedcom_xref = ?', [xref])
    return row.id
  }
  // Gramps' ahnentafel follows birth relations only; the import reads a custom relation as
  // biological (and says so), so those links are set apart here to ask both the same question.
  for (const [child, parent] of nonBirthLinks(xml)) {
    await tree.db().executeBatch([{ sql: "UPDATE parent_child SET type = 'adoptive' WHERE child_id = ? AND parent_id = ?", params: [await personOf(child), await personOf(parent)] }])
  }
  return personOf
}

describe.runIf(existsSync(example))('the reports of the Gramps example tree', () => {
  it('number the ancestors as Gramps does, list the descendants per generation and find the bearers of a surname', { timeout: 120_000 }, async () => {
    const personOf = await importExample()
    const ancestors = await buildReport(tree.db(), 'ahnentafel', { settings, personId: await personOf('I0001'), params: { generations: 11 } })
    expect(entries(ancestors).map((entry) => Number(entry.number))).toEqual(figures.ahnentafelNumbersOfI0001In12Generations)

    const descendants = await buildReport(tree.db(), 'descendants', { settings, personId: await personOf('I0044'), params: { generations: 10 } })
    const perGeneration: number[] = []
    for (const entry of entries(descendants)) perGeneration[entry.number.split('.').length - 1] = (perGeneration[entry.number.split('.').length - 1] ?? 0) + 1
    expect(perGeneration).toEqual(figures.descendantsOfI0044PerGeneration)

    for (const surname of ['Garner', 'Warner', 'Page'] as const) {
      const list = await buildReport(tree.db(), 'surnameLine', { settings, params: { surname } })
      expect((list.blocks[0] as TableBlock).rows, surname).toHaveLength(figures.holdersByPython[surname])
      const genealogy = await buildReport(tree.db(), 'surnameGenealogy', { settings, params: { surname } })
      expect(entries(genealogy), surname).toHaveLength(figures.holdersByPython[surname])
    }
  })

  it('count the surnames, the families and the disconnected persons as Gramps\' database summary does', { timeout: 120_000 }, async () => {
    await importExample()
    const rowCount = async (id: string) => (await buildReport(tree.db(), id, { settings })).subtitle
    expect(await rowCount('ovSurnames')).toBe(String(figures.databaseSummary.uniqueSurnames))
    expect(await rowCount('ovRelationships')).toBe(String(figures.databaseSummary.families))
    expect(await rowCount('ovIsolated')).toBe(String(figures.databaseSummary.disconnectedIndividuals))
  })
})
