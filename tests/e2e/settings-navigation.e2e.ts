// The settings window's navigation in the narrow column it has beside the card: every
// page name whole in each language, the current one in its heavier weight too, and
// every entry as high as the others.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'

const session = useSession()
const settingsWindow = (page: Page) => page.locator('[data-tour=settings-window]')
const entries = (page: Page) => settingsWindow(page).locator('nav button')

/** Each entry's name and height, and whether its name is cut. */
const entryLooks = (page: Page) =>
  entries(page).evaluateAll((buttons) =>
    buttons.map((button) => {
      const label = button.querySelector('span')!
      const cut = label.scrollWidth > label.clientWidth || label.scrollHeight > label.clientHeight
      return { name: label.textContent!.trim(), cut, height: Math.round(button.getBoundingClientRect().height) }
    }),
  )

describe('the settings navigation in a narrow column', () => {
  it.each([
    ['nl', 'Feedback & updates'],
    ['en', 'Feedback & updates'],
    ['fy', 'Feedback & fernijingen'],
  ])('shows every page name whole in %s, each entry as high as the others', async (language, feedback) => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await page.setViewportSize({ width: 1440, height: 900 })
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), `Familie ${language}`)
    await page.locator('.dockview-theme-verdalin').waitFor()
    await page.evaluate((language) => {
      const pinia = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia
      pinia._s.get('prefs').prefs.language = language
      pinia._s.get('ui').showSettings('appearance')
      window.dispatchEvent(new CustomEvent('verdalin:open-panel', { detail: 'settings' }))
    }, language)
    await settingsWindow(page).waitFor()
    // Under 48 rem: the narrow column.
    expect(await settingsWindow(page).evaluate((element) => element.getBoundingClientRect().width)).toBeLessThan(768)
    expect(await settingsWindow(page).locator('nav').evaluate((nav) => Math.round(nav.getBoundingClientRect().width))).toBe(148)
    await entries(page).filter({ hasText: feedback }).waitFor()

    const count = await entries(page).count()
    for (let at = 0; at < count; at++) {
      // The current entry's name is drawn heavier, so each is looked at while current too.
      await entries(page).nth(at).click()
      await expect.poll(() => entries(page).nth(at).getAttribute('aria-current')).toBe('page')
      const looks = await entryLooks(page)
      expect(looks.filter((look) => look.cut).map((look) => look.name)).toEqual([])
      expect(new Set(looks.map((look) => look.height)).size, JSON.stringify(looks)).toBe(1)
      if (looks[at]!.name === feedback) await screenshot(page, `settings-navigation-${language}.png`)
    }
    await context.close()
  })
})
