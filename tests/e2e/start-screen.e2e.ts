// The first screen a person sees: language, colours and the start of the page.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { openMainPage, waitForLogLine } from './support/page'
import { useSession } from './support/session'

const session = useSession()

const heading = (page: Page) => page.getByRole('heading', { level: 1 }).textContent()
const rootAttribute = (page: Page, name: string) => page.evaluate((n) => document.documentElement.getAttribute(n), name)
const bodyBackground = (page: Page) => page.evaluate(() => getComputedStyle(document.body).backgroundColor)

async function storePrefs(page: Page, prefs: object): Promise<void> {
  await page.evaluate((value) => localStorage.setItem('verdalin.prefs.v1', JSON.stringify(value)), prefs)
  await page.reload()
  await page.waitForSelector('#app > *')
}

describe('a fresh profile', () => {
  it('shows the start screen in Dutch with no recent trees', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    expect(page.url()).toMatch(/#\/$/)
    expect(await heading(page)).toBe('Welkom bij Verdalin')
    expect(await page.getByText('Nog geen recente stambomen.').isVisible()).toBe(true)
    expect(await page.getByRole('button', { name: 'Nieuwe stamboom' }).isVisible()).toBe(true)
    const lockup = page.getByTestId('start-view').getByRole('img', { name: 'Verdalin' })
    expect(await lockup.isVisible()).toBe(true)
    // Drawn at its own proportions, not stretched across the card.
    const { drawn, natural } = await lockup.evaluate((img: HTMLImageElement) => ({
      drawn: img.width / img.height,
      natural: img.naturalWidth / img.naturalHeight,
    }))
    expect(drawn).toBeCloseTo(natural, 1)
    expect(await rootAttribute(page, 'lang')).toBe('nl')
    await context.close()
  })

  it('sends the start record to the log once mounted', async () => {
    const { context } = await openMainPage(session.browser, session.backend)
    expect(await waitForLogLine(session.backend, 'page booted')).toMatch(/\[INFO\] page booted$/)
    await context.close()
  })

  it('falls back to the start screen for the tree route while no tree is open', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend, { route: '/tree' })
    await page.waitForURL(/#\/$/)
    expect(await heading(page)).toBe('Welkom bij Verdalin')
    await context.close()
  })
})

describe('language', () => {
  it.each([
    ['en', 'Welcome to Verdalin', 'No recent trees yet.'],
    ['fy', 'Wolkom by Verdalin', 'Noch gjin resinte stambeammen.'],
  ])('shows the texts of %s', async (language, title, noRecent) => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await storePrefs(page, { language })
    expect(await heading(page)).toBe(title)
    expect(await page.getByText(noRecent).isVisible()).toBe(true)
    expect(await rootAttribute(page, 'lang')).toBe(language)
    await context.close()
  })
})

describe('colour mode', () => {
  it('follows the system while the preference says system', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend, { colorScheme: 'dark' })
    expect(await rootAttribute(page, 'data-theme')).toBe('dark')
    expect(await bodyBackground(page)).toBe('rgb(39, 38, 35)')
    await page.emulateMedia({ colorScheme: 'light' })
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light')
    expect(await bodyBackground(page)).toBe('rgb(246, 245, 242)')
    await context.close()
  })

  it('keeps the chosen mode against the system', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend, { colorScheme: 'light' })
    await storePrefs(page, { mode: 'dark' })
    expect(await rootAttribute(page, 'data-theme')).toBe('dark')
    await context.close()
  })
})

describe('stored preferences', () => {
  it('survive a reload and are in force before the page is shown', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await storePrefs(page, { fontSize: 18, zoom: 1.25, density: 'compact', theme: { name: 'Mine', light: { acc: '#aa3300' }, dark: {} } })
    const look = await page.evaluate(() => {
      const root = document.documentElement
      return {
        fontSize: getComputedStyle(root).fontSize,
        zoom: root.style.zoom,
        density: root.dataset.density,
        accent: getComputedStyle(root).getPropertyValue('--acc').trim(),
      }
    })
    expect(look).toEqual({ fontSize: '18px', zoom: '1.25', density: 'compact', accent: '#aa3300' })
    await context.close()
  })

  it('move from the former prefix, where a value under the new name wins', async () => {
    // A first-time user's profile: nothing stored under the tour's new name either.
    const { context, page } = await openMainPage(session.browser, session.backend, { firstRun: true })
    await page.evaluate(() => {
      localStorage.setItem('quolvane.prefs.v1', JSON.stringify({ language: 'en' }))
      localStorage.setItem('quolvane.tour.v1', '{"seen":{"start":true}}')
      localStorage.setItem('quolvane.crash.v1', 'old')
      localStorage.setItem('verdalin.crash.v1', 'new')
    })
    await page.reload()
    await page.waitForSelector('#app > *')
    // The crash text under the new name is the one the start hands to the crash dialog.
    await page.getByTestId('crash-dialog').getByRole('button', { name: 'Report' }).click()
    const report = page.getByTestId('feedback-dialog')
    expect(await report.getByRole('textbox').inputValue()).toBe('new')
    await report.getByRole('button', { name: 'Cancel' }).click()
    expect(await heading(page)).toBe('Welcome to Verdalin')
    const keys = await page.evaluate(() =>
      Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)])),
    )
    expect(Object.keys(keys).filter((key) => key.startsWith('quolvane.'))).toEqual([])
    expect(keys['verdalin.tour.v1']).toBe('{"seen":{"start":true}}')
    expect(keys['verdalin.crash.v1']).toBeUndefined()
    await context.close()
  })
})

describe('text fields', () => {
  it('in a dialog show the input colour at rest and the destructive colour when marked invalid', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.getByRole('button', { name: 'Nieuwe stamboom' }).click()
    const dialog = page.getByRole('dialog', { name: 'Nieuwe stamboom' })
    const name = dialog.getByLabel('Naam')
    const border = () => name.evaluate((input) => getComputedStyle(input).borderTopColor)
    await dialog.getByRole('heading').click()
    await page.mouse.move(0, 0)
    // An empty field of a form that showed nothing at rest could not be found.
    expect(await border()).toBe('rgba(28, 26, 22, 0.16)')
    await dialog.getByRole('button', { name: 'Aanmaken' }).click()
    await dialog.getByRole('heading').click()
    await page.mouse.move(0, 0)
    expect(await name.getAttribute('aria-invalid')).toBe('true')
    expect(await border()).toBe('rgb(194, 69, 58)')
    await context.close()
  })
})

describe('failures nobody caught', () => {
  it.each([
    [
      'an uncaught error',
      () => void setTimeout(() => {
        throw new Error('e2e boom')
      }),
      'e2e boom',
      'Uncaught Error: e2e boom (',
    ],
    ['an unhandled rejection', () => void Promise.reject(new Error('e2e lost')), 'e2e lost', 'unhandled: e2e lost'],
  ])('reach the log and show the error toast for %s', async (_, fail, message, logged) => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.evaluate(fail)
    await page.getByText(`Er ging iets mis: ${message}`).waitFor()
    expect(await waitForLogLine(session.backend, logged)).toContain('[ERROR]')
    await context.close()
  })
})
