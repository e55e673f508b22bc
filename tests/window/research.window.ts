// The research tab of the person card in the real desktop window: the clues the rules
// found for a favourite person and a judged one, with AI switched on for the tree in
// Chromium and for the user in the web view's own storage.
// VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { researchRows } from '../e2e/support/researchTree'
import { seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { switchAiOnForUser } from './support/aiForUser'
import { desktopSession } from './support/desktopSession'
import { measureFavouriteCard, walkToFavouriteCard } from './support/favouriteCard'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, startWindow, stopWindow, settled, untilChangedFrom, keepOnFailure } = session

const judged: Statement = [
  "INSERT INTO ai_proposals (id, kind, target_type, target_id, payload_json, evidence_json, confidence, explanation, status, created_at) VALUES (?, 'research', 'person', 'klaas', ?, ?, 0.7, ?, 'open', '2026-01-01T00:00:00Z')",
  [
    'ap1',
    JSON.stringify({ key: 'lifeGap|klaas|1848-1890', detector: 'lifeGap', personIds: ['klaas'], action: { type: 'todo', personId: 'klaas' }, text: 'Zoek in de bevolkingsregisters.' }),
    JSON.stringify({ score: 57, signals: [{ key: 'gap', params: { from: 1848, to: 1890, years: 42 } }], verdict: 'likely', evidence: ['geen akten tussen 1848 en 1890'] }),
    'Zoek in de bevolkingsregisters van Dokkum.',
  ],
]

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [...researchRows, judged, ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["klaas"]']]])
    await page.evaluate(async () => {
      const ai = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai')
      ai.globalEnabled = true
      await ai.setTreeEnabled(true)
    })
    return measureFavouriteCard(page, 'Familie Visser', /Klaas Visser/, ['Onderzoek'])
  })
}

describe('the research tab in the desktop window', () => {
  it('shows the clues and the judged proposal of the person', async () => {
    keepOnFailure()
    const at = await prepare()
    const first = await startWindow()
    await settled(first, 'first-start')
    await stopWindow()
    switchAiOnForUser(home)

    const { main, shown: card } = await walkToFavouriteCard(session, at)
    x11.clickAt(main, at.Onderzoek.x, at.Onderzoek.y)
    const research = await untilChangedFrom(main, card, 'card-research')
    expect(x11.difference(research, card)).toBeGreaterThan(0.01)
  })
})
