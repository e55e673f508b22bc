// The checks as a person uses them: the issues panel with its filters, ignoring and
// restoring a finding, and the rule settings with a profile, parameters, a custom rule
// and a profile file written and read back.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { useSession } from './support/session'
import { queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()
const stamp = '2026-01-01T00:00:00Z'

function person(id: string, given: string, surname: string, sex: string, facts: Record<string, string>): Statement[] {
  return [
    ['INSERT INTO persons (id, sex, created_at, updated_at) VALUES (?, ?, ?, ?)', [id, sex, stamp, stamp]],
    ['INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', [`${id}-name`, id, given, surname]],
    ...Object.entries(facts).map(([type, date]): Statement => [
      "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, ?, 'exact', ?, ?, ?)",
      [`${id}-${type}`, id, type, date, stamp, stamp],
    ]),
  ]
}

async function openFromTools(page: Page, item: string): Promise<void> {
  await page.getByRole('button', { name: 'Extra', exact: true }).click()
  await page.getByRole('menuitem', { name: item, exact: true }).click()
}

async function storedRules(page: Page): Promise<Record<string, unknown>> {
  const [row] = await queryTree<{ value: string }>(page, "SELECT value FROM settings WHERE key = 'rules'")
  return JSON.parse(row.value)
}

describe('checks', () => {
  it('list the tree findings, ignore and restore one, and follow the rule settings and profile files', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const documents = join(session.backend.home, 'Documents')
    await createTreeFromStart(page, session.backend, documents, 'Familie Controle')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('p1', 'Jan', 'Jansen', 'M', { BIRT: '1901-01-01', DEAT: '1900-01-01' }),
      ...person('p2', 'Anna', 'Jansen', 'F', { BIRT: '1895-01-01' }),
      ...person('p3', 'Piet', 'Jansen', 'M', { BIRT: '1900-06-01' }),
      ...person('p4', 'Klaas', 'Visser', 'M', { BIRT: '1700-01-01', DEAT: '1850-01-01' }),
      ['INSERT INTO parent_child (id, child_id, parent_id, type) VALUES (?, ?, ?, ?)', ['pc1', 'p3', 'p2', 'biological']],
    ])

    await openFromTools(page, 'Controles')
    const panel = page.locator('[data-panel=issues]')
    const summary = panel.locator('[data-summary]')
    const rows = panel.getByRole('listitem')
    await expect.poll(() => rows.allTextContents()).toEqual([
      'Jan Jansen — Overlijden komt vóór GeboorteNegeren',
      'Piet Jansen — Moeder Anna Jansen was 5,4 bij de geboorte (minimaal 14)Negeren',
      'Jan Jansen — Overleden vóór de gebeurtenis geboorteNegeren',
      'Klaas Visser — Leeftijd 150 is hoger dan 110Negeren',
    ])
    expect(await summary.textContent()).toBe('1 fout, 3 waarschuwingen, 0 opmerkingen')

    await panel.getByLabel('Niveau').selectOption('error')
    await expect.poll(() => rows.count()).toBe(1)
    await panel.getByLabel('Niveau').selectOption('all')
    await panel.getByLabel('Regel').selectOption('age.max')
    await expect.poll(() => rows.count()).toBe(1)

    await rows.getByRole('button', { name: 'Negeren' }).click()
    await panel.getByPlaceholder('Reden (optioneel)').fill('Oude akte, klopt')
    await panel.getByPlaceholder('Reden (optioneel)').press('Enter')
    await expect.poll(() => summary.textContent()).toBe('1 fout, 2 waarschuwingen, 0 opmerkingen')
    await panel.getByText('Geen bevindingen.').waitFor()
    await panel.getByLabel('Toon genegeerd').check()
    await expect.poll(() => rows.allTextContents()).toEqual(['Klaas Visser — Leeftijd 150 is hoger dan 110Oude akte, kloptHerstellen'])
    await rows.getByRole('button', { name: 'Herstellen' }).click()
    await expect.poll(() => summary.textContent()).toBe('1 fout, 3 waarschuwingen, 0 opmerkingen')
    expect(await queryTree(page, 'SELECT * FROM validation_exceptions')).toEqual([])
    await panel.getByLabel('Regel').selectOption('all')

    await openFromTools(page, 'Regels')
    const rules = page.locator('[data-panel=rules]')
    await rules.getByLabel('Profiel', { exact: true }).selectOption('strict')
    await expect.poll(async () => (await storedRules(page)).profile).toBe('strict')
    await rules.getByText('Profiel: Streng').waitFor()

    const years = rules.getByLabel('Maximumleeftijd: years')
    await years.fill('honderd')
    await years.press('Enter')
    await expect.poll(() => years.inputValue()).toBe('100')
    expect((await storedRules(page)).overrides).toEqual({})
    await years.fill('90')
    await years.press('Enter')
    await expect.poll(async () => (await storedRules(page)).overrides).toEqual({ 'age.max': { params: { years: 90 } } })

    await rules.getByRole('button', { name: 'Regel toevoegen' }).click()
    await expect.poll(() => rules.getByLabel('Naam van de regel').inputValue()).toBe('Eigen regel 1')

    const folder = join(documents, 'profielen')
    mkdirSync(folder, { recursive: true })
    const exported = join(folder, 'regels.json')
    await queueDialogAnswers(session.backend, [exported])
    await rules.getByRole('button', { name: 'Profiel exporteren' }).click()
    await page.getByText('regels.json opgeslagen').waitFor()
    expect(existsSync(exported)).toBe(true)
    const file = JSON.parse(readFileSync(exported, 'utf8'))
    expect(file.rules['age.max']).toEqual({ level: 'warning', params: { years: 90 } })
    expect(file.rules['date.incomplete'].level).toBe('info')

    const foreign = join(folder, 'vreemd.json')
    writeFileSync(foreign, JSON.stringify({ rules: { 'age.max': { level: 'luid' } } }))
    await queueDialogAnswers(session.backend, [foreign])
    await rules.getByRole('button', { name: 'Profiel importeren' }).click()
    await page.getByText('Er ging iets mis: Dit is geen regelprofiel').waitFor()
    expect((await storedRules(page)).profile).toBe('strict')

    await queueDialogAnswers(session.backend, [exported])
    await rules.getByRole('button', { name: 'Profiel importeren' }).click()
    await page.getByText('Regels geïmporteerd').waitFor()
    const imported = await storedRules(page)
    expect(imported.profile).toBe('default')
    expect((imported.custom as { name: string }[]).map((rule) => rule.name)).toEqual(['Eigen regel 1'])
    await rules.getByText('Profiel: Standaard').waitFor()

    // The strict settings came back in the file, with the custom rule (death before birth
    // for Jan): the issues panel, shown again, checks under them.
    await openFromTools(page, 'Controles')
    await expect.poll(() => summary.textContent()).toBe('3 fouten, 2 waarschuwingen, 8 opmerkingen')
    await context.close()
  })
})
