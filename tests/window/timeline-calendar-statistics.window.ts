// The timeline, the person calendar and the statistics in the real desktop window: the
// favourite person's card first, then each panel from its menu, chosen by typing, and
// last the timeline's own workspace.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { datedFact, parentLink, sexOf } from '../e2e/support/datedRows'
import { keeFamily } from '../e2e/support/keeFamily'
import { createTreeFromStart } from '../e2e/support/newTree'
import { citation, person, seedTree, source, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession } from './support/desktopSession'
import { measureFavouriteCard, walkToFavouriteCard } from './support/favouriteCard'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()
const { home, untilChangedFrom, keepOnFailure } = session

const now = new Date()
const today = `${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`

const rows: Statement[] = [
  ...keeFamily,
  ...person('mum', 'Neeltje', 'Wisse'),
  ...person('piet', 'Pieter', 'Kodde'),
  sexOf('dad', 'M'),
  sexOf('mum', 'F'),
  sexOf('wim', 'M'),
  sexOf('jo', 'F'),
  sexOf('piet', 'M'),
  datedFact('pb', 'person', 'piet', 'BIRT', `1957-${today}`),
  datedFact('wb', 'person', 'wim', 'BIRT', '1927-02-03'),
  datedFact('wd', 'person', 'wim', 'DEAT', '1981-06-21'),
  datedFact('db', 'person', 'dad', 'BIRT', '1898-03-01'),
  datedFact('mdb', 'person', 'mum', 'BIRT', '1901-10-10'),
  datedFact('md', 'person', 'mum', 'DEAT', '1975-12-24'),
  parentLink('jo', 'wim'),
  parentLink('piet', 'kee'),
  parentLink('piet', 'wim'),
  parentLink('kee', 'mum'),
  source('s1', 'Burgerlijke stand Middelburg'),
  citation('c1', 's1', 'fact', 'b', 0),
  citation('c2', 's1', 'fact', 'm', 0),
  ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["kee"]']],
  ['INSERT INTO meta (key, value) VALUES (?, ?)', ['reference_person_id', 'jo']],
]

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie de Jonge')
    await seedTree(page, rows)
    const points = await measureFavouriteCard(page, 'Familie de Jonge', /Kee de Jonge/, [])
    points.viewMenu = await centreOf(page.getByRole('button', { name: 'Beeld', exact: true }))
    points.toolsMenu = await centreOf(page.getByRole('button', { name: 'Extra', exact: true }))
    points.timelineWorkspace = await centreOf(page.getByRole('radio', { name: 'Tijdlijn' }))
    return points
  })
}

describe('the timeline, calendar and statistics in the desktop window', () => {
  it('shows each panel', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, shown: card } = await walkToFavouriteCard(session, at)
    const timeline = await chooseFromMenuByTyping(session, main, at.viewMenu, 'Tijdlijn', card, 'timeline')
    const calendar = await chooseFromMenuByTyping(session, main, at.toolsMenu, 'Personenkalender', timeline, 'calendar')
    const statistics = await chooseFromMenuByTyping(session, main, at.toolsMenu, 'Statistieken', calendar, 'statistics')
    // The timeline as the workspace's one panel, across the whole window.
    x11.clickAt(main, at.timelineWorkspace.x, at.timelineWorkspace.y)
    await untilChangedFrom(main, statistics, 'timeline-workspace')
  })
})
