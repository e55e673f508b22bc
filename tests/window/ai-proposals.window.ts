// The AI proposals in the real desktop window on a virtual display: the proposals panel
// with every status and the set-aside research, story and archive bodies, the duplicates panel with the AI's verdict lines, and the merge
// dialog opened from a verdict. AI is switched on for the tree in Chromium and for the
// user in the web view's own local storage; where to click is measured in Chromium at
// the window's size. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { describe, expect, it } from 'vitest'
import { bornTwins } from '../e2e/support/duplicatePairs'
import type { Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { aiTreeInServedPage, openRecentTreeWithAi } from './support/aiForUser'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()

interface SeededProposal {
  id: string
  kind: string
  target: string
  payload: object
  evidence?: object
  confidence?: number
  explanation?: string
  status?: string
  reason?: string
}

const proposal = (row: SeededProposal, createdAt: string): Statement => [
  'INSERT INTO ai_proposals (id, kind, target_type, target_id, payload_json, evidence_json, confidence, explanation, status, reject_reason, created_at) ' +
    "VALUES (?, ?, 'person', ?, ?, ?, ?, ?, ?, ?, ?)",
  [
    row.id,
    row.kind,
    row.target,
    JSON.stringify(row.payload),
    row.evidence ? JSON.stringify(row.evidence) : null,
    row.confidence ?? null,
    row.explanation ?? null,
    row.status ?? 'open',
    row.reason ?? null,
    createdAt,
  ],
]

/** One proposal of each look: a merge verdict, a set-aside verdict, a rejected field and an outdated kind without a view. */
const proposals: SeededProposal[] = [
  {
    id: 'a1',
    kind: 'duplicate',
    target: 'j1',
    payload: { keepId: 'j1', dropId: 'j2', verdict: 'same', action: 'merge', choices: { primaryName: 'keep', vitals: { death: 'drop' } } },
    evidence: { score: 80, reasons: [], decisiveFacts: ['geboren 1-3-1850 in beide', 'zelfde ouders'] },
    confidence: 0.92,
    explanation: 'Zelfde naam, geboortedatum en ouders.',
  },
  {
    id: 'a2',
    kind: 'duplicate',
    target: 'p1',
    payload: { keepId: 'p1', dropId: 'p2', verdict: 'different', action: 'notSame' },
    evidence: { score: 80, reasons: [], decisiveFacts: ['andere vader'] },
    confidence: 0.7,
    explanation: 'De vaders verschillen.',
    status: 'later',
  },
  {
    id: 'a3',
    kind: 'field',
    target: 'j1',
    payload: { table: 'persons', id: 'j1', column: 'sex', before: 'U', value: 'M' },
    explanation: 'Vader van drie zonen.',
    status: 'rejected',
    reason: 'Klopt niet',
  },
  { id: 'a4', kind: 'archive', target: 'p1', payload: { part: 'source', title: 'Doopboek Leeuwarden 1850' }, confidence: 0.6, status: 'stale' },
  {
    id: 'a5',
    kind: 'link',
    target: 'j1',
    payload: {
      key: 'witnessRelative|w1',
      detector: 'witnessRelative',
      personIds: ['j1', 'p1'],
      action: { type: 'linkWitness', participantId: 'w1', personId: 'p1', relation: 'father', beforePersonId: 'p1', beforeRelation: null },
    },
    evidence: { score: 80, signals: [{ key: 'factYear', params: { year: 1850 } }], verdict: 'unsure', evidence: ['zelfde dorp'] },
    confidence: 0.55,
    explanation: 'De getuige kan de vader zijn, maar de leeftijd past krap.',
    status: 'later',
  },
  {
    id: 'a6',
    kind: 'story',
    target: 'j1',
    payload: {
      personId: 'j1',
      text:
        'Gegenereerd door Claude op 1 mei 2026; niet geverifieerd.\n\nJan Visser werd op 1 maart 1850 geboren. [F1] Hij werd smid in Leeuwarden, zoals zijn vader. [F2] [zonder onderbouwing] ' +
        'Later trok hij met zijn gezin naar Harlingen, waar hij tot zijn dood bleef werken aan de haven en de schepen. [F3]\n\nVerwijzingen:\n[F1] Geboorte',
      options: {},
    },
    confidence: 0.67,
    status: 'later',
  },
  {
    id: 'a7',
    kind: 'archive',
    target: 'j1',
    payload: {
      part: 'witness',
      personId: 'j1',
      record: { archive: 'openarchives', holder: 'Tresoar', id: 'rec-1', url: 'https://example.org/rec-1', type: 'Doop', date: { year: 1850 } },
      asName: 'Jan Visser',
      role: 'Dopeling',
      factType: 'BAPM',
      witness: 'Sjoerd Hoekstra',
    },
    explanation: 'Peter',
    status: 'later',
  },
]

const seed: Statement[] = [
  ...bornTwins('j', 'Jan', 'Visser'),
  ...bornTwins('p', 'Piet', 'Bakker'),
  ...proposals.map((row, index) => proposal(row, `2026-05-01T10:00:0${index}Z`)),
]

/** Makes the tree in serve mode and measures the menus, the filter "All" and the verdict's "Compare". */
async function prepare(): Promise<Record<string, Point>> {
  return inServedPage(session.home, async ({ page, backend }) => {
    const points: Record<string, Point> = { recent: await aiTreeInServedPage(page, backend, session.home, seed) }
    const ai = page.getByRole('button', { name: 'AI', exact: true })
    points.ai = await centreOf(ai)
    points.tools = await centreOf(page.getByRole('button', { name: 'Extra', exact: true }))
    await ai.click()
    await page.getByRole('menuitem', { name: 'AI-voorstellen' }).click()
    const all = page.locator('[data-panel=proposals] [data-filter=all]')
    points.all = await centreOf(all)
    points.later = await centreOf(page.locator('[data-panel=proposals] [data-filter=later]'))
    await all.click()
    await page.getByRole('button', { name: 'Extra', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Dubbelen', exact: true }).click()
    const visser = page.locator('[data-panel=duplicates] li').filter({ hasText: 'Jan Visser' })
    await visser.locator('[data-testid=ai-verdict]').waitFor()
    points.compare = await centreOf(visser.getByRole('button', { name: 'Vergelijken' }))
    return points
  })
}

describe('AI proposals in the desktop window', () => {
  it('shows the proposals panel with the bodies of each kind, the verdict lines of the duplicates panel and the merge dialog of a verdict', async () => {
    session.keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTreeWithAi(session, at.recent)
    const panel = await chooseFromMenuByTyping(session, main, at.ai, 'AI-voorstellen', opened, 'proposals-open')
    x11.clickAt(main, at.all.x, at.all.y)
    const all = await session.untilChangedFrom(main, panel, 'proposals-all')
    x11.clickAt(main, at.later.x, at.later.y)
    const later = await session.untilChangedFrom(main, all, 'proposals-later')
    const duplicates = await chooseFromMenuByTyping(session, main, at.tools, 'Dubbelen', later, 'duplicates-verdicts')
    x11.clickAt(main, at.compare.x, at.compare.y)
    const dialog = await session.untilChangedFrom(main, duplicates, 'merge-dialog')
    expect(x11.difference(dialog, duplicates)).toBeGreaterThan(0.01)
  })
})
