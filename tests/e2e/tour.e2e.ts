// The guided tour as a person meets it: the complete tour from the Help menu in each
// language, every step lighting up its element and opening its panel, the panels closed
// again at the end; one part with the keys; the start that waits for a tree; and the tour
// that a first-time user gets once the tree holds a person, and never again after.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import tourTexts from '@/i18n/catalogue/tour'
import { tourParts } from '@/diagnostics/tour/tourParts'
import { switchAiOn } from './support/aiProvider'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, seedTree } from './support/treeData'

const session = useSession()

type Language = 'nl' | 'en' | 'fy'
type PartTexts = Record<string, { title: string; body: string }> & { title: string }
const textsOf = (language: Language) => tourTexts[language] as unknown as { menu: string; all: string; progress: string; waitTitle: string; waitCancel: string; parts: Record<string, PartTexts> }

const card = (page: Page) => page.getByTestId('tour-card')
const spotlight = (page: Page) => page.getByTestId('tour-spotlight')
const tabTitles = (page: Page) => page.locator('.dockview-theme-verdalin .dv-tab .dock-tab-title').allTextContents()
const storedTour = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('verdalin.tour.v1') ?? 'null'))

async function openTreeWithPerson(page: Page, name: string): Promise<void> {
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await seedTree(page, person('p-anna', 'Anna', 'Jansen'))
  await page.getByTestId('person-list').getByText('Jansen').first().waitFor()
}

async function setLanguage(page: Page, language: Language): Promise<void> {
  await page.evaluate((language) => ((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('prefs').prefs.language = language), language)
}

/** Chooses an entry of the Help menu's tour submenu. */
async function fromTourMenu(page: Page, language: Language, entry: string): Promise<void> {
  await page.locator('[data-tour=menu-help]').click()
  await page.getByRole('menuitem', { name: textsOf(language).menu, exact: true }).hover()
  await page.getByRole('menuitem', { name: entry }).first().click()
}

/** The box of the first element with the `data-tour` value that takes up room. */
const targetBox = (page: Page, target: string) =>
  page.evaluate((target) => {
    for (const element of document.querySelectorAll(`[data-tour="${target}"]`)) {
      const box = element.getBoundingClientRect()
      if (box.width > 0 && box.height > 0) return { x: box.left, y: box.top, width: box.width, height: box.height }
    }
    return null
  }, target)

describe('the complete tour', () => {
  it.each<[Language]>([['nl'], ['en'], ['fy']])(
    'leads in %s from the first step to the last, opening each panel it names and closing it again',
    async (language) => {
      const { context, page } = await openMainPage(session.browser, session.backend)
      await openTreeWithPerson(page, `Rondleiding ${language}`)
      await switchAiOn(page)
      await setLanguage(page, language)
      const before = await tabTitles(page)
      await fromTourMenu(page, language, textsOf(language).all)

      const steps = tourParts.flatMap((part) => part.steps.map((step) => ({ part: part.id, ...step })))
      expect(steps).toHaveLength(54)
      // Steps whose element is not on the page: the card stands in the middle.
      const unlit: string[] = []
      for (const [index, step] of steps.entries()) {
        const texts = textsOf(language).parts[step.part]![step.id]!
        await expect.poll(() => card(page).locator('h2').textContent()).toBe(texts.title)
        expect(await card(page).textContent()).toContain(texts.body)
        expect(await card(page).locator('p').first().textContent()).toBe(textsOf(language).progress.replace('{n}', `${index + 1}`).replace('{total}', '54'))
        // A panel the step names is open and lit; a step without a target stands in the middle.
        if (step.panel) await expect.poll(() => targetBox(page, step.target!), { message: `${step.part}.${step.id}: panel ${step.panel}` }).not.toBeNull()
        if (!step.target) expect(await spotlight(page).count()).toBe(0)
        const lit = step.target ? await targetBox(page, step.target) : null
        if (lit) {
          await expect.poll(() => spotlight(page).boundingBox()).toEqual({ x: lit.x - 6, y: lit.y - 6, width: lit.width + 12, height: lit.height + 12 })
        } else if (step.target) {
          unlit.push(`${step.part}.${step.id}`)
          expect(await spotlight(page).count()).toBe(0)
        }
        if (language === 'en' && ['welcome.toolbar', 'tree.modes', 'reports.scene'].includes(`${step.part}.${step.id}`)) {
          await screenshot(page, `tour-${step.part}-${step.id}.png`)
        }
        await page.keyboard.press('ArrowRight')
      }
      await expect.poll(() => card(page).count()).toBe(0)
      // The synchronisation indicator shows only on a tree linked to a hub.
      expect(unlit).toEqual(['hub.status'])
      await expect.poll(() => tabTitles(page)).toEqual(before)
      const stored = await storedTour(page)
      expect(stored.seenParts).toEqual(tourParts.map((part) => part.id))
      await context.close()
    },
    240_000,
  )
})

describe('one part of the tour', () => {
  it('runs from the Help menu with the keys, and a finished part is marked seen', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await openTreeWithPerson(page, 'Rondleiding deel')
    const nl = textsOf('nl')
    await fromTourMenu(page, 'nl', nl.parts.persons!.title)
    await expect.poll(() => card(page).locator('h2').textContent()).toBe(nl.parts.persons!.new!.title)
    // The focus stands on Next; Tab goes round the enabled buttons, Previous being off.
    const focused = () => page.evaluate(() => document.activeElement?.textContent?.trim())
    await expect.poll(focused).toBe('Volgende')
    await page.keyboard.press('Tab')
    expect(await focused()).toBe('Overslaan')
    await page.keyboard.press('Shift+Tab')
    expect(await focused()).toBe('Volgende')
    await page.keyboard.press('ArrowRight')
    await expect.poll(() => card(page).locator('h2').textContent()).toBe(nl.parts.persons!.list!.title)
    await page.keyboard.press('ArrowLeft')
    await expect.poll(() => card(page).locator('h2').textContent()).toBe(nl.parts.persons!.new!.title)
    // Enter outside a button goes on; on the Skip button it skips.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur())
    await page.keyboard.press('Enter')
    await expect.poll(() => card(page).locator('h2').textContent()).toBe(nl.parts.persons!.list!.title)
    await card(page).getByRole('button', { name: 'Overslaan' }).focus()
    await page.keyboard.press('Enter')
    await expect.poll(() => card(page).count()).toBe(0)
    expect((await storedTour(page))?.seenParts ?? []).toEqual([])

    // The overlay takes the pointer: the page behind it cannot be clicked.
    await fromTourMenu(page, 'nl', nl.parts.persons!.title)
    await card(page).waitFor()
    expect(await page.getByTestId('tour-overlay').evaluate((overlay) => document.elementFromPoint(640, 400) === overlay || overlay.contains(document.elementFromPoint(640, 400)))).toBe(true)
    await page.keyboard.press('Escape')
    await expect.poll(() => card(page).count()).toBe(0)

    await fromTourMenu(page, 'nl', nl.parts.family!.title)
    for (let i = 0; i < 3; i++) await card(page).getByRole('button', { name: i === 2 ? 'Klaar' : 'Volgende' }).click()
    await expect.poll(() => card(page).count()).toBe(0)
    expect((await storedTour(page)).seenParts).toEqual(['family'])
    await page.locator('[data-tour=menu-help]').click()
    await page.getByRole('menuitem', { name: nl.menu, exact: true }).hover()
    const seen = (title: string) => page.getByRole('menuitem', { name: title }).getByTestId('tour-seen').count()
    await expect.poll(() => seen(nl.parts.family!.title)).toBe(1)
    expect(await seen(nl.parts.persons!.title)).toBe(0)
    // Without AI the AI part is not offered.
    expect(await page.getByRole('menuitem', { name: nl.parts.ai!.title }).count()).toBe(0)
    await context.close()
  })

  it('waits for a tree when none is open, and Not now forgets the start', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const nl = textsOf('nl')
    await fromTourMenu(page, 'nl', nl.all)
    const waiting = page.getByTestId('tour-waiting')
    await expect.poll(() => waiting.textContent()).toContain(textsOf('nl').waitTitle)
    await waiting.getByRole('button', { name: textsOf('nl').waitCancel }).click()
    await expect.poll(() => waiting.count()).toBe(0)
    await openTreeWithPerson(page, 'Rondleiding later')
    await page.waitForTimeout(1500)
    expect(await card(page).count()).toBe(0)
    await context.close()
  })

  it('started without a tree, begins once a tree is opened', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await fromTourMenu(page, 'nl', textsOf('nl').all)
    await page.getByTestId('tour-waiting').waitFor()
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Rondleiding wacht')
    await expect.poll(() => card(page).locator('h2').textContent()).toBe(textsOf('nl').parts.welcome!.intro!.title)
    expect(await page.getByTestId('tour-waiting').count()).toBe(0)
    await context.close()
  })
})

describe('the first run', () => {
  it('starts the tour once the tree holds a person, and not again once skipped', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend, { firstRun: true })
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Eerste keer')
    await page.waitForTimeout(2500)
    expect(await card(page).count()).toBe(0)
    await seedTree(page, person('p-jan', 'Jan', 'Smit'))
    await expect.poll(() => card(page).locator('h2').textContent()).toBe(textsOf('nl').parts.welcome!.intro!.title)
    await page.keyboard.press('Escape')
    await expect.poll(() => card(page).count()).toBe(0)
    expect(await storedTour(page)).toEqual({ skippedAt: expect.stringMatching(/Z$/), seenParts: [] })
    await page.reload()
    await page.waitForSelector('#app > *')
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Tweede keer')
    await seedTree(page, person('p-piet', 'Piet', 'Smit'))
    await page.waitForTimeout(2500)
    expect(await card(page).count()).toBe(0)
    await context.close()
  })

  it('waits while another dialog is open', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend, { firstRun: true })
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Eerst een dialoog')
    await page.locator('[data-tour=menu-help]').click()
    await page.getByRole('menuitem', { name: 'Over Verdalin' }).click()
    await page.getByTestId('about-dialog').waitFor()
    await seedTree(page, person('p-jan', 'Jan', 'Smit'))
    await page.waitForTimeout(2500)
    expect(await card(page).count()).toBe(0)
    await page.keyboard.press('Escape')
    await expect.poll(() => card(page).locator('h2').textContent()).toBe(textsOf('nl').parts.welcome!.intro!.title)
    await context.close()
  })
})
