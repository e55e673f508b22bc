// The note-fields card of the proposals panel in the real desktop window on a virtual
// display: proposals read from notes, counted per field at and above the threshold,
// with the button that accepts the surest into a branch. AI is switched on for the tree
// in Chromium and for the user in the web view's own local storage; where to click is
// measured in Chromium at the window's size. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { describe, expect, it } from 'vitest'
import { fact, person, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { aiTreeInServedPage, openRecentTreeWithAi } from './support/aiForUser'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()
const stamp = '2026-05-01T10:00:00Z'
const noteText = 'Hij was timmerman te Leiden. Getuigen bij de doop waren Klaas Visser en Grietje Bakker.'

const noteField = (id: string, targetField: string, value: string, fragment: string, confidence: number, factId: string | null = null): Statement => {
  const start = noteText.indexOf(fragment)
  return [
    'INSERT INTO ai_proposals (id, kind, target_type, target_id, payload_json, evidence_json, confidence, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)',
    [
      id,
      'noteField',
      factId ? 'fact' : 'person',
      factId ?? 'jan',
      JSON.stringify({ noteId: 'n-jan', targetField, value, personId: 'jan', factId }),
      JSON.stringify({ noteId: 'n-jan', fragment, fragmentHash: '0000000000000000', span: [start, start + fragment.length] }),
      confidence,
      'open',
      stamp,
    ],
  ]
}

const seed: Statement[] = [
  ...person('jan', 'Jan', 'Visser'),
  fact('jan-bapm', 'person', 'jan', 'BAPM'),
  ['INSERT INTO notes (id, target_type, target_id, text, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)', ['n-jan', 'person', 'jan', noteText, stamp, stamp]],
  noteField('f1', 'occupation', 'timmerman', 'timmerman', 0.9),
  noteField('f2', 'residence', 'Leiden', 'te Leiden', 0.85),
  noteField('f3', 'witness', 'Klaas Visser', 'Klaas Visser', 0.6, 'jan-bapm'),
]

async function prepare(): Promise<Record<string, Point>> {
  return inServedPage(session.home, async ({ page, backend }) => {
    const recent = await aiTreeInServedPage(page, backend, session.home, seed)
    return { recent, ai: await centreOf(page.getByRole('button', { name: 'AI', exact: true })) }
  })
}

describe('note fields in the desktop window', () => {
  it('shows the note-fields card above the proposals read from notes', async () => {
    session.keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTreeWithAi(session, at.recent)
    const panel = await chooseFromMenuByTyping(session, main, at.ai, 'AI-voorstellen', opened, 'note-fields-card')
    expect(x11.difference(panel, opened)).toBeGreaterThan(0.01)
  })
})
