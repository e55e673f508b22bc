// The screens a new user meets, in the real desktop window on a virtual display, in each
// of the three languages: the start screen, the import wizard's file step and preview,
// the checks panel and the settings window's person card and appearance pages. The
// language is switched in the window's own settings and carried into the next start.
// Where to click is measured in Chromium on the same page at the window's size.
// VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { copyFileSync, mkdirSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { CORPORA } from '../../frontend/exchange/testing/corpora'
import { messages } from '../../frontend/i18n/messages'
import { createTreeFromStart } from '../e2e/support/newTree'
import { seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause, type Point } from './support/desktopSession'
import { answerChooser } from './support/fileChooser'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const documents = join(session.home, 'Documents')
const gedcomFile = join(documents, 'willis.ged')
const treeName = 'Familie Talen'
const stamp = '2026-01-01T00:00:00Z'
const languages = ['nl', 'en', 'fy'] as const
type Language = (typeof languages)[number]
const languageButtons: Record<Language, string> = { nl: 'Nederlands', en: 'English', fy: 'Frysk' }

const text = (language: Language, key: string) =>
  key.split('.').reduce<unknown>((tree, level) => (tree as Record<string, unknown>)[level], messages[language]) as string

// A death before the birth gives the checks a finding; an about date shows the list's date words.
const person = (id: string, given: string, sex: string): Statement[] => [
  ['INSERT INTO persons (id, sex, created_at, updated_at) VALUES (?, ?, ?, ?)', [id, sex, stamp, stamp]],
  ['INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', [`${id}-name`, id, given, 'Hoekstra']],
]
const fact = (id: string, owner: string, type: string, kind: string, date: string): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, ?, ?, ?, ?, ?)",
  [id, owner, type, kind, date, stamp, stamp],
]
const rows: Statement[] = [
  ...person('p1', 'Jan', 'M'),
  fact('b1', 'p1', 'BIRT', 'exact', '1901-01-01'),
  fact('d1', 'p1', 'DEAT', 'exact', '1900-01-01'),
  ...person('p2', 'Anna', 'F'),
  fact('b2', 'p2', 'BIRT', 'about', '1642-01'),
  fact('d2', 'p2', 'DEAT', 'after', '1700'),
]

interface Points {
  startImport: Point
  choose: Point
  recent: Point
  toolsMenu: Record<Language, Point>
  checks: Record<Language, Point>
  cardPage: Point
  appearancePage: Point
  language: Record<Language, Point>
}

const setLanguage = (page: Page, language: Language) =>
  page.evaluate((code) => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('prefs').prefs.language = code), language)

/** Makes the tree in serve mode and measures where the window's controls will be, in each language. */
async function prepare(): Promise<Points> {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, documents, treeName)
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, rows)
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Stamboom sluiten' }).click()
    const startImport = await centreOf(page.getByTestId('start-import'))
    const recentEntry = page.getByRole('button', { name: new RegExp(`${treeName}\\.verdalin`) })
    const recent = await centreOf(recentEntry)
    await page.getByTestId('start-import').click()
    const choose = await centreOf(page.getByTestId('import-choose'))
    await page.keyboard.press('Escape')
    await recentEntry.click()
    await page.locator('.dockview-theme-verdalin').waitFor()

    const toolsMenu = {} as Record<Language, Point>
    const checks = {} as Record<Language, Point>
    for (const language of languages) {
      await setLanguage(page, language)
      const tools = page.locator('[data-tour=menubar]').getByRole('button', { name: text(language, 'menu.tools'), exact: true })
      toolsMenu[language] = await centreOf(tools)
      await tools.click()
      checks[language] = await centreOf(page.getByRole('menuitem', { name: text(language, 'actions.window.issues'), exact: true }))
      await page.keyboard.press('Escape')
    }
    await setLanguage(page, 'nl')
    await page.keyboard.press('Control+,')
    const nav = page.locator('[data-tour=settings-window] nav button')
    await nav.first().waitFor()
    const appearancePage = await centreOf(nav.nth(0))
    const cardPage = await centreOf(nav.nth(2))
    const language = {} as Record<Language, Point>
    for (const code of languages) language[code] = await centreOf(page.getByRole('button', { name: languageButtons[code], exact: true }))
    return { startImport, choose, recent, toolsMenu, checks, cardPage, appearancePage, language }
  })
}

let at: Points

/** Walks the screens once in the language the window starts in, then switches to `next`. */
async function walk(language: Language, next: Language | null): Promise<void> {
  session.keepOnFailure()
  const main = await session.startWindow()
  try {
    const start = await session.settled(main, `${language}-start-screen`)

    x11.clickAt(main, at.startImport.x, at.startImport.y)
    const fileStep = await session.untilChangedFrom(main, start, `${language}-import-file`)
    x11.clickAt(main, at.choose.x, at.choose.y)
    await answerChooser(text(language, 'gedcom.chooseFile'), gedcomFile)
    const preview = await session.untilChangedFrom(main, fileStep, `${language}-import-preview`)
    x11.pressKeys(main, 'Escape')
    const back = await session.untilChangedFrom(main, preview, `${language}-start-again`)

    x11.clickAt(main, at.recent.x, at.recent.y)
    const tree = await session.untilChangedFrom(main, back, `${language}-tree`)
    x11.clickAt(main, at.toolsMenu[language].x, at.toolsMenu[language].y)
    await expect.poll(() => x11.difference(tree, session.shoot(main, 'menu-open')) > 0.002, { timeout: 30_000, interval: 300 }).toBe(true)
    await pause(300)
    x11.clickAt(main, at.checks[language].x, at.checks[language].y)
    await pause(1500)
    await session.settled(main, `${language}-checks`)

    // The settings window may still be open from the last start, on its Appearance page.
    x11.pressKeys(main, 'ctrl+comma')
    await pause(1500)
    x11.clickAt(main, at.appearancePage.x, at.appearancePage.y)
    await pause(1000)
    const appearance = await session.settled(main, `${language}-settings-appearance`)
    x11.clickAt(main, at.cardPage.x, at.cardPage.y)
    const card = await session.untilChangedFrom(main, appearance, `${language}-settings-card`)
    if (next) {
      x11.clickAt(main, at.appearancePage.x, at.appearancePage.y)
      const shown = await session.untilChangedFrom(main, card, `${language}-settings-back`)
      x11.clickAt(main, at.language[next].x, at.language[next].y)
      await session.untilChangedFrom(main, shown, `${next}-settings-appearance-switched`)
    }
    // Quitting the way a person does lets the web view write the chosen language away.
    x11.pressKeys(main, 'ctrl+q')
    expect(await session.exited(30_000)).toBe(0)
  } finally {
    await session.stopWindow()
  }
}

describe.skipIf(!CORPORA)('the first screens in three languages in the desktop window', () => {
  it('are measured in serve mode', async () => {
    mkdirSync(documents, { recursive: true })
    copyFileSync(join(CORPORA!, 'gedcom55', 'willis.ged'), gedcomFile)
    at = await prepare()
  })

  it.each([
    ['nl', 'en'],
    ['en', 'fy'],
    ['fy', null],
  ] as const)('are drawn in %s', async (language, next) => {
    await walk(language, next)
  })
})
