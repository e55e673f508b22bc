// Importing a GEDCOM file as a new user does: from the start screen, through the
// wizard, into a new tree, and back out again with the wizard's undo.
import { copyFileSync, readdirSync, truncateSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Locator } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { CORPORA } from '../../frontend/exchange/testing/corpora'
import { gzipOfZeros } from '../../frontend/exchange/testing/gzipOfZeros'
import { manyPersonsGedcom } from '../../frontend/exchange/testing/manyPersonsGedcom'
import { manyPersonsGramps } from '../../frontend/exchange/testing/manyPersonsGramps'
import { openMainPage, queueDialogAnswers } from './support/page'
import { useSession } from './support/session'
import { queryTree } from './support/treeData'

const session = useSession()
/** Screenshots worth a look are saved here when it is set. */
const keepScreens = process.env.VERDALIN_SCREENSHOTS

const count = async (page: Parameters<typeof queryTree>[0], sql: string) => (await queryTree<{ n: number }>(page, sql))[0].n

/** From the preview, into a new tree in `folder`, up to the wizard's result. */
async function importIntoNewTree(wizard: Locator, folder: string, timeout = 60_000): Promise<void> {
  await wizard.getByTestId('import-next').click()
  await queueDialogAnswers(session.backend, [folder])
  await wizard.getByTestId('import-choose-location').click()
  await wizard.getByText(folder).waitFor()
  await wizard.getByTestId('import-run').click()
  await wizard.getByTestId('import-step-done').waitFor({ timeout })
}

describe.skipIf(!CORPORA)('the import wizard', () => {
  it('imports a GEDCOM file into a new tree with its backup, snapshot and bulk change, and undoes it exactly', async () => {
    const documents = join(session.backend.home, 'Documents')
    const file = join(documents, 'willis.ged')
    copyFileSync(join(CORPORA, 'gedcom55', 'willis.ged'), file)
    const { context, page } = await openMainPage(session.browser, session.backend)

    await page.getByTestId('start-import').click()
    const wizard = page.getByTestId('import-wizard')
    await wizard.getByTestId('import-step-file').waitFor()
    await queueDialogAnswers(session.backend, [file])
    await wizard.getByTestId('import-choose').click()
    await wizard.getByTestId('import-step-preview').waitFor()
    expect(await wizard.getByTestId('import-filename').textContent()).toContain('willis.ged')
    const shownPersons = Number((await wizard.getByTestId('count-persons').locator('div').first().textContent())!.replace(/\D/g, ''))
    const shownFamilies = Number((await wizard.getByTestId('count-families').locator('div').first().textContent())!.replace(/\D/g, ''))
    expect([shownPersons, shownFamilies]).toEqual([761, 293])

    await wizard.getByTestId('import-next').click()
    await wizard.getByTestId('import-step-options').waitFor()
    expect(await wizard.getByTestId('mode-new').isChecked()).toBe(true)
    expect(await wizard.getByTestId('mode-merge').isDisabled()).toBe(true)
    expect(await wizard.getByTestId('import-tree-name').inputValue()).toBe('willis')
    await wizard.getByTestId('import-run').click()
    expect(await wizard.getByText('Kies een map waar de stamboom komt te staan.').isVisible()).toBe(true)
    await queueDialogAnswers(session.backend, [documents])
    await wizard.getByTestId('import-choose-location').click()
    await wizard.getByText(documents).waitFor()
    await wizard.getByTestId('import-run').click()

    await wizard.getByTestId('import-step-done').waitFor({ timeout: 60_000 })
    expect(await wizard.getByTestId('import-result').textContent()).toBe('Klaar: 761 personen en 293 gezinnen toegevoegd.')
    if (keepScreens) await page.screenshot({ path: join(keepScreens, 'chromium-import-done.png') })
    expect(await count(page, 'SELECT count(*) AS n FROM persons')).toBe(shownPersons)
    expect(await count(page, 'SELECT count(*) AS n FROM relationships')).toBe(shownFamilies)
    expect(await count(page, "SELECT count(*) AS n FROM snapshots WHERE kind = 'pre_import'")).toBe(1)
    expect(await count(page, "SELECT count(*) AS n FROM changes WHERE op = 'bulk'")).toBe(1)
    expect(await count(page, 'SELECT count(*) AS n FROM changes')).toBe(1)
    expect(await count(page, "SELECT count(*) AS n FROM search_index WHERE search_index MATCH 'willis'")).toBeGreaterThan(0)
    const backups = readdirSync(join(documents, 'willis.verdalin', 'backups'))
    expect(backups.filter((name) => name.includes('pre-import'))).toHaveLength(1)

    await wizard.getByTestId('import-undo').click()
    await wizard.waitFor({ state: 'detached' })
    await page.getByText('De import is ongedaan gemaakt.').waitFor()
    for (const table of ['persons', 'names', 'facts', 'relationships', 'places', 'sources', 'changes', 'snapshots'])
      expect(await count(page, `SELECT count(*) AS n FROM ${table}`), table).toBe(0)
    await context.close()
  })

  it.each([
    [
      'is no GEDCOM file',
      'notities.ged',
      (file: string) => copyFileSync(join(CORPORA, 'README.md'), file),
      'Dit bestand lijkt geen GEDCOM-bestand te zijn (geen HEAD-record gevonden)',
    ],
    [
      // A sparse file: refused before a byte of it is read.
      'is larger than a file the page can analyse',
      'te-groot.ged',
      (file: string) => (writeFileSync(file, ''), truncateSync(file, 600 * 1024 * 1024)),
      'Dit bestand is te groot om in te lezen (600 MB); een bestand van ten hoogste 512 MB kan worden ingelezen',
    ],
    [
      'is a package whose content is larger than the page reads whole',
      'te-groot.gramps',
      (file: string) => gzipOfZeros(file, 257),
      'De inhoud van dit pakket is te groot om in te lezen; uitgepakt kan ten hoogste 256 MB worden ingelezen',
    ],
  ])('shows why a file %s and stays on its first step', async (_, name, make, said) => {
    const file = join(session.backend.home, 'Documents', name)
    await make(file)
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.getByTestId('start-import').click()
    const wizard = page.getByTestId('import-wizard')
    await queueDialogAnswers(session.backend, [file])
    await wizard.getByTestId('import-choose').click()
    await wizard.getByTestId('import-error').waitFor()
    expect(await wizard.getByTestId('import-error').textContent()).toBe(said)
    expect(await wizard.getByTestId('import-step-file').isVisible()).toBe(true)
    await context.close()
  })
})

describe('the warnings of an import', () => {
  it('are told in the interface language with the line they stand on, up to the import\'s own', async () => {
    const documents = join(session.backend.home, 'Documents')
    const file = join(documents, 'warnings.ged')
    const lines = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1', '1 CHAR UTF-8', '0 @I1@ INDI', '1 NAME Jan /Smit/', '1 OBJE', '2 FILE weg.jpg', 'rommel', '0 @F1@ FAM', '1 HUSB @I9@', '1 CHIL @I1@', '0 TRLR']
    writeFileSync(file, lines.join('\n'))
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.evaluate(() => localStorage.setItem('verdalin.prefs.v1', JSON.stringify({ language: 'en' })))
    await page.reload()
    await page.getByTestId('start-import').click()
    const wizard = page.getByTestId('import-wizard')
    await queueDialogAnswers(session.backend, [file])
    await wizard.getByTestId('import-choose').click()
    await wizard.getByTestId('import-step-preview').waitFor()
    const preview = wizard.getByTestId('import-warnings')
    expect(await preview.getByRole('heading').textContent()).toBe('2 warnings')
    expect(await preview.getByTestId('import-warning').allTextContents()).toEqual([
      'Line 9 is not a valid GEDCOM line and was skipped · line 9',
      'Person @I9@ does not exist · line 11',
    ])

    await importIntoNewTree(wizard, documents)
    expect(await wizard.getByTestId('import-result-warnings').getByTestId('import-warning').allTextContents()).toEqual([
      'Line 9 is not a valid GEDCOM line and was skipped · line 9',
      'Person @I9@ does not exist · line 11',
      'File not found: weg.jpg · line 7',
    ])
    if (keepScreens) await page.screenshot({ path: join(keepScreens, 'chromium-import-warnings-en.png') })
    await context.close()
  })
})

describe('the analysis of a large file', () => {
  // The Gramps file is smaller: its XML reads about twenty times slower per person.
  it.each([
    ['GEDCOM', 'groot.ged', 30_000, manyPersonsGedcom],
    ['Gramps XML', 'groot.gramps', 6_000, manyPersonsGramps],
  ])('keeps the window answering while it reads a large %s file', async (_, name, persons, write) => {
    const file = join(session.backend.home, 'Documents', name)
    writeFileSync(file, write(persons))
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.getByTestId('start-import').click()
    const wizard = page.getByTestId('import-wizard')
    await queueDialogAnswers(session.backend, [file])
    // A timer that runs every few milliseconds: while the page's thread is held, it cannot.
    await page.evaluate(() => {
      const ticks: number[] = []
      Object.assign(window, { analysisTicks: ticks, analysisTimer: setInterval(() => ticks.push(performance.now()), 5) })
    })
    await wizard.getByTestId('import-choose').click()
    await wizard.getByTestId('import-step-preview').waitFor({ timeout: 120_000 })
    const ticks = await page.evaluate(() => {
      const { analysisTicks, analysisTimer } = window as unknown as { analysisTicks: number[]; analysisTimer: number }
      clearInterval(analysisTimer)
      return analysisTicks
    })
    const took = ticks[ticks.length - 1] - ticks[0]
    const longestWait = Math.max(...ticks.slice(1).map((tick, i) => tick - ticks[i]))
    // Held for the whole analysis, the timer would wait most of the time at once.
    expect(longestWait).toBeLessThan(took / 4)
    expect(Number((await wizard.getByTestId('count-persons').locator('div').first().textContent())?.replace(/\D/g, ''))).toBe(persons)
    await context.close()
  })
})

describe('a finished import', () => {
  it('lets go of what the analysis read once its rows are in the tree', async () => {
    const documents = join(session.backend.home, 'Documents')
    const file = join(documents, 'losgelaten.ged')
    // Long notes of its own per person: the analysis holds their texts as they are, however it keeps its rows, and the tree holds them only on disk.
    const longNote = (person: number) => Array.from({ length: 5 }, (_, line) => `2 CONT ${`regel ${line} van persoon ${person}, `.repeat(6)}`).join('\n')
    let person = 0
    writeFileSync(file, manyPersonsGedcom(20_000).replace(/^2 CONT tweede regel$/gm, () => longNote(person++)))
    const { context, page } = await openMainPage(session.browser, session.backend)
    const cdp = await context.newCDPSession(page)
    await cdp.send('HeapProfiler.enable')
    const liveHeap = async () => {
      await cdp.send('HeapProfiler.collectGarbage')
      return (await cdp.send('Runtime.getHeapUsage')).usedSize
    }
    const atStart = await liveHeap()

    await page.getByTestId('start-import').click()
    const wizard = page.getByTestId('import-wizard')
    await queueDialogAnswers(session.backend, [file])
    await wizard.getByTestId('import-choose').click()
    await wizard.getByTestId('import-step-preview').waitFor({ timeout: 120_000 })
    const analysed = (await liveHeap()) - atStart
    await importIntoNewTree(wizard, documents, 120_000)
    await wizard.getByTestId('import-keep').click()
    await wizard.waitFor({ state: 'hidden' })

    // The open tree keeps a little of its own; the analysed file's rows stay in memory no longer.
    expect((await liveHeap()) - atStart).toBeLessThan(analysed / 2)
    await context.close()
  })
})
