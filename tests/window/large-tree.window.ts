// A real tree of thousands of persons in the desktop window, in each of the three
// languages: the workspace with the person list and the card at the first window size
// and at the screen's, a person with a baptism found by the form the list shows, and the
// card's tabs of a person whose pictures carry titles. Each language starts from the same
// home; English and Frisian are chosen in the window's own settings first. Where to
// click is measured in Chromium on the same page at the window's size.
import { copyFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, it } from 'vitest'
import { CORPORA } from '../../frontend/exchange/testing/corpora'
import { messages } from '../../frontend/i18n/messages'
import { queueDialogAnswers } from '../e2e/support/page'
import * as x11 from '../support/x11'
import { boxOf, centreOf, desktopSession, environmentFor, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, copyOfHome, openRecentTree, untilChangedFrom, clickIntoField, keepOnFailure, stopWindow } = session
const corpusFile = '5.5.1 sample 3.ged'
const treeName = '5.5.1 sample 3'
const tabs = ['person', 'sources', 'media', 'notes', 'misc'] as const
const baptised = 'Stowik, Adalbertus'
const pictured = 'Borgula, Michalina'
const languages = ['nl', 'en', 'fy'] as const
type Language = (typeof languages)[number]
const languageButtons: Record<Language, string> = { nl: 'Nederlands', en: 'English', fy: 'Frysk' }

const text = (language: Language, key: string) =>
  key.split('.').reduce<unknown>((tree, level) => (tree as Record<string, unknown>)[level], messages[language]) as string

const setLanguage = (page: Page, language: Language) =>
  page.evaluate((code) => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('prefs').prefs.language = code), language)

/** Where the controls whose labels follow the language are drawn. */
interface LanguagePoints {
  tabs: Record<(typeof tabs)[number], Point>
  cardTab: Point
  history: Point
  closeSettings: Point
}

async function importCorpus(page: Page, backend: Parameters<typeof queueDialogAnswers>[0]): Promise<void> {
  const documents = join(home, 'Documents')
  const file = join(documents, corpusFile)
  copyFileSync(join(CORPORA, 'gedcom55', corpusFile), file)
  await page.getByTestId('start-import').click()
  const wizard = page.getByTestId('import-wizard')
  await queueDialogAnswers(backend, [file])
  await wizard.getByTestId('import-choose').click()
  await wizard.getByTestId('import-step-preview').waitFor({ timeout: 60_000 })
  await wizard.getByTestId('import-next').click()
  await queueDialogAnswers(backend, [documents])
  await wizard.getByTestId('import-choose-location').click()
  await wizard.getByText(documents).waitFor()
  await wizard.getByTestId('import-run').click()
  await wizard.getByTestId('import-step-done').waitFor({ timeout: 120_000 })
  await wizard.getByTestId('import-keep').click()
  await wizard.waitFor({ state: 'detached' })
}

/** Filters the list to one person and makes that person current. */
async function choose(page: Page, shownName: string): Promise<Point> {
  await page.getByTestId('person-filter').fill(shownName)
  const row = page.locator('[data-testid=person-rows] [aria-rowindex="1"][data-person-id]', { hasText: shownName })
  await row.waitFor()
  const point = await centreOf(row)
  await row.click()
  return point
}

/** Imports the corpus in serve mode and measures where the window's controls will be, in each language. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await importCorpus(page, backend)
    const recent = await reopenFromRecentList(page, treeName)
    await page.locator('[data-testid=person-rows] [data-person-id]').first().waitFor()
    const filter = await boxOf(page.getByTestId('person-filter'))
    const baptisedRow = await choose(page, baptised)
    const picturedRow = await choose(page, pictured)
    await page.keyboard.press('Control+,')
    await page.locator('[data-tour=settings-window]').waitFor()
    const language = {} as Record<Language, Point>
    for (const code of languages) language[code] = await centreOf(page.getByRole('button', { name: languageButtons[code], exact: true }))
    const inLanguage = {} as Record<Language, LanguagePoints>
    for (const code of languages) {
      await setLanguage(page, code)
      const settingsTab = page.locator('.dv-tab', { hasText: text(code, 'settings.title') })
      const closeSettings = await centreOf(settingsTab.locator('.dock-tab-close'))
      const cardTab = page.locator('.dv-tab', { hasText: text(code, 'tabs.card') })
      await cardTab.click()
      const shownTabs = {} as LanguagePoints['tabs']
      for (const tab of tabs) shownTabs[tab] = await centreOf(page.locator(`[data-tour=card-tab-${tab}]`))
      const history = await centreOf(page.getByRole('radio', { name: text(code, 'toolbar.mode.geschiedenis') }))
      inLanguage[code] = { tabs: shownTabs, cardTab: await centreOf(cardTab), history, closeSettings }
      await settingsTab.click()
    }
    return { recent, filter, baptisedRow, picturedRow, language, inLanguage }
  })
}

let at: Awaited<ReturnType<typeof prepare>>
/** The home each language starts from: as the import left it, before any window ran. */
const homes = {} as Record<Language, string>

/**
 * Opens the tree in a window on the language's own copy of the home; for another language
 * than Dutch, chooses it in the settings and closes them. Gives the window and its look.
 */
async function openInLanguage(language: Language): Promise<{ main: string; shown: string }> {
  const environment = environmentFor(homes[language])
  if (language === 'nl') {
    const { main, opened } = await openRecentTree(at.recent, 'large-workspace-1440', environment)
    return { main, shown: opened }
  }
  const { main, opened } = await openRecentTree(at.recent, `${language}-large-tree-open`, environment)
  x11.pressKeys(main, 'ctrl+comma')
  const settings = await untilChangedFrom(main, opened, `${language}-large-settings`)
  x11.clickAt(main, at.language[language].x, at.language[language].y)
  const switched = await untilChangedFrom(main, settings, `${language}-large-settings-switched`)
  const close = at.inLanguage[language].closeSettings
  x11.clickAt(main, close.x, close.y)
  return { main, shown: await untilChangedFrom(main, switched, `${language}-large-workspace-1440`) }
}

/** The language's screenshots: the workspace, the card's tabs, the screen's size and the layouts. */
async function walk(language: Language): Promise<void> {
  const named = (name: string) => (language === 'nl' ? name : `${language}-${name}`)
  const points = at.inLanguage[language]
  const opened = await openInLanguage(language)
  const main = opened.main
  let shown = opened.shown
  try {
    const filterTo = async (text: string, row: Point, name: string) => {
      const focused = await clickIntoField(main, at.filter, named(`${name}-filter-focused`))
      x11.pressKeys(main, 'ctrl+a')
      x11.typeText(main, text)
      // The row is clicked once the list shows only the filtered persons.
      await untilChangedFrom(main, focused, named(`${name}-filtered`))
      x11.clickAt(main, row.x, row.y)
      shown = await untilChangedFrom(main, shown, named(name))
    }
    await filterTo(baptised, at.baptisedRow, 'large-card-baptism')
    await filterTo(pictured, at.picturedRow, 'large-card-person')
    for (const tab of ['sources', 'media', 'notes', 'misc'] as const) {
      x11.clickAt(main, points.tabs[tab].x, points.tabs[tab].y)
      shown = await untilChangedFrom(main, shown, named(`large-card-${tab}`))
    }
    x11.clickAt(main, points.tabs.person.x, points.tabs.person.y)
    shown = await untilChangedFrom(main, shown, named('large-card-person-tab'))
    x11.moveWindow(main, 0, 0)
    x11.resizeWindow(main, 1920, 1080)
    shown = await untilChangedFrom(main, shown, named('large-workspace-1920'))
    // The standard layouts, by their keys, with the focus on a tab rather than in a field.
    for (const [keys, name] of [
      ['ctrl+alt+2', 'large-layout-onderzoeken-1920'],
      ['ctrl+alt+3', 'large-layout-presenteren-1920'],
    ] as const) {
      x11.clickAt(main, points.cardTab.x, points.cardTab.y)
      x11.pressKeys(main, keys)
      shown = await untilChangedFrom(main, shown, named(name))
    }
    x11.resizeWindow(main, 1440, 900)
    shown = await untilChangedFrom(main, shown, named('large-layout-presenteren-1440'))
    x11.clickAt(main, points.cardTab.x, points.cardTab.y)
    x11.pressKeys(main, 'ctrl+alt+2')
    shown = await untilChangedFrom(main, shown, named('large-layout-onderzoeken-1440'))
    x11.clickAt(main, points.history.x, points.history.y)
    await untilChangedFrom(main, shown, named('large-workspace-history-1440'))
  } finally {
    await stopWindow()
  }
}

describe.skipIf(!CORPORA)('a large tree in the desktop window', () => {
  it('is imported and measured in serve mode', async () => {
    keepOnFailure()
    at = await prepare()
    for (const language of languages) homes[language] = copyOfHome(`home-${language}`)
  })

  it.each(languages)('shows the list and the card without cutting names, and every card tab, in %s', async (language) => {
    keepOnFailure()
    await walk(language)
  })
})
