// The help assistant as a person meets it: a question from the bubble answered with a
// button that opens the view, a screenshot of the screen sent only after its preview
// (and, once that preview is skipped, with the chat's own warning), a question about the
// tree whose answer links back to the person by name while protected persons never leave
// by name, date or place; and the bubble dragged onto the workspace becomes its window.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { fakeAiProvider, switchAiOn, toolAnswer } from './support/aiProvider'
import { datedFact, parentLink } from './support/datedRows'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, place, seedTree } from './support/treeData'

const session = useSession()

interface SentRequest {
  body: { system?: string; messages: { content: { type: string; text?: string; source?: { media_type: string } }[] }[] }
}

/** What a request says in words: its system prompt and text blocks, the pictures left out. */
const wordsOf = (request: unknown): string => {
  const { body } = request as SentRequest
  return [body.system ?? '', ...body.messages.flatMap((message) => message.content.flatMap((block) => (block.type === 'text' ? [block.text ?? ''] : [])))].join('\n')
}
const imagesOf = (request: unknown) => (request as SentRequest).body.messages.flatMap((message) => message.content.filter((block) => block.type === 'image'))

async function openFamily(page: Page, name: string): Promise<void> {
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('.dockview-theme-verdalin').waitFor()
  // Jan (1833–1901, Sneek) is deceased; his daughter Anna (born 2001 in Bolsward) is protected.
  await seedTree(page, [
    ...person('jan', 'Jan', 'de Vries'),
    ...person('anna', 'Anna', 'de Vries'),
    place('sneek', 'Sneek'),
    place('bolsward', 'Bolsward'),
    datedFact('jan-b', 'person', 'jan', 'BIRT', '1833-03-03', { placeId: 'sneek' }),
    datedFact('jan-d', 'person', 'jan', 'DEAT', '1901-07-01'),
    datedFact('anna-b', 'person', 'anna', 'BIRT', '2001-05-17', { placeId: 'bolsward' }),
    parentLink('anna', 'jan'),
  ])
  await switchAiOn(page)
}

// A protected person goes out under a pseudonym with only the years of her facts.
const protectedTraces = ['Anna', '2001-05-17', '05-17', 'Bolsward']

async function ask(page: Page, question: string): Promise<void> {
  const input = page.getByTestId('assistant-input')
  await input.fill(question)
  await input.press('Enter')
}

describe('the help assistant', () => {
  it('answers about the screen and the tree from its bubble, a screenshot only after its preview, protected persons kept out', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    const oldest = { match: 'all', conditions: [{ field: 'surname', op: 'eq', value: 'de Vries' }] }
    // The tree answer names Jan by the reference he was sent under, and one never sent.
    const janRef = (request: unknown) => {
      const [payload] = (request as SentRequest).body.messages[0].content.filter((block) => block.type === 'text')
      const { persons } = JSON.parse(payload.text!).tree as { persons: { name: string; ref: string }[] }
      return persons.find((sentPerson) => sentPerson.name === 'Jan de Vries')!.ref
    }
    const replies: ((request: unknown) => unknown)[] = [
      () => ({ answer: 'De kaart open je via Beeld → Kaart.', actions: ['window.map', 'app.quit'], treeQuery: null }),
      () => ({ answer: 'Je bent in het invoerscherm.', actions: [], treeQuery: null }),
      () => ({ answer: 'Ik zoek het op in je stamboom.', actions: [], treeQuery: oldest }),
      (request) => ({ answer: 'De oudste is Jan de Vries, de vader van Persoon A.', actions: [], personRefs: [janRef(request), 'P7'] }),
    ]
    const sent = await fakeAiProvider(page, (request: unknown) => toolAnswer(replies.shift()!(request)))
    await openFamily(page, 'Familie de Vries')

    await page.getByRole('button', { name: 'Help-assistent' }).click()
    const card = page.getByTestId('assistant-card')
    await card.getByText('Vraag me waar iets zit in Verdalin').waitFor()
    await ask(page, 'Waar is de kaart?')
    const answers = card.locator('[data-testid=assistant-message][data-role=assistant]')
    await answers.filter({ hasText: 'De kaart open je via Beeld → Kaart.' }).waitFor()
    // A help question goes without a preview; it carries the help text, never a way to quit.
    expect(sent).toHaveLength(1)
    const help = wordsOf(sent[0])
    expect(help).toContain('HELP TEXT\n# Menu bar (menu: items)')
    expect(help).toContain('Kwartierstaat')
    expect(help).not.toContain('app.quit:')
    expect(await answers.first().getByTestId('assistant-action').allInnerTexts()).toEqual(['Kaart'])
    await answers.first().getByRole('button', { name: 'Kaart' }).click()
    await page.locator('.dv-tab', { hasText: 'Kaart' }).waitFor()

    // A screenshot of the screen goes only after the user saw it in the preview.
    await card.getByTestId('assistant-capture').click()
    await card.getByTestId('assistant-image').waitFor()
    expect(await card.getByTestId('assistant-image-warning').count()).toBe(0)
    await ask(page, 'Waar ben ik?')
    const preview = page.getByRole('dialog', { name: 'Dit wordt verstuurd' })
    await preview.getByText('Er gaat een schermafbeelding mee.', { exact: false }).waitFor()
    expect(await preview.locator('img').count()).toBe(1)
    await preview.getByText('Niet meer vragen bij een schermafbeelding').click()
    await preview.getByRole('button', { name: 'Versturen' }).click()
    await answers.filter({ hasText: 'Je bent in het invoerscherm.' }).waitFor()
    expect(imagesOf(sent[1])).toMatchObject([{ source: { type: 'base64', media_type: 'image/jpeg' } }])
    expect(imagesOf(sent[0])).toEqual([])
    expect(await card.locator('[data-role=user] img').count()).toBe(1)

    // With the preview skipped, the chat itself warns for each screenshot.
    await card.getByTestId('assistant-capture').click()
    await card.getByTestId('assistant-image-warning').waitFor()
    await card.getByTestId('assistant-remove-image').click()
    await expect.poll(() => card.getByTestId('assistant-image').count()).toBe(0)

    // A question about the tree: the persons found go only after the tree preview.
    await ask(page, 'Wie is de oudste de Vries, ouder dan Anna de Vries?')
    await preview.getByText('Let op: deze vraag gaat over je stamboom.', { exact: false }).waitFor()
    const payload = (await preview.locator('[data-preview-payload]').textContent()) ?? ''
    expect(payload).toContain('Jan')
    for (const trace of protectedTraces) expect(payload).not.toContain(trace)
    await screenshot(page, 'assistant-tree-preview.png')
    await preview.getByRole('button', { name: 'Versturen' }).click()
    const treeAnswer = answers.filter({ hasText: 'De oudste is Jan de Vries' })
    await treeAnswer.waitFor()
    // The answer restores the protected name for the user, and links only the persons sent.
    await treeAnswer.getByText('de vader van Anna de Vries').waitFor()
    expect(await treeAnswer.getByTestId('assistant-person').allInnerTexts()).toEqual(['Jan de Vries'])
    expect(sent).toHaveLength(4)
    for (const request of sent) for (const trace of protectedTraces) expect(wordsOf(request)).not.toContain(trace)
    await screenshot(page, 'assistant-bubble.png')

    await treeAnswer.getByRole('button', { name: 'Jan de Vries' }).click()
    await page.locator('[data-tour=person-card]').getByText('Jan de Vries').first().waitFor()
    await context.close()
  })

  it('opens its card from the AI menu, takes a pasted picture, becomes a window of the workspace when dropped there, and keeps its place when dropped elsewhere', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await fakeAiProvider(page, () => toolAnswer({ answer: 'x', actions: [], treeQuery: null }))
    await openFamily(page, 'Familie Bel')
    const bubble = page.getByRole('button', { name: 'Help-assistent' })
    await bubble.waitFor()
    // As a bubble, the AI menu's entry opens the bubble's card.
    await page.getByRole('button', { name: 'AI', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Assistent', exact: true }).click()
    const card = page.getByTestId('assistant-card')
    await card.getByText('Vraag me waar iets zit in Verdalin').waitFor()
    // A picture pasted into the question box goes along instead, made small enough and JPEG.
    await page.getByTestId('assistant-input').evaluate(async (box) => {
      const canvas = Object.assign(document.createElement('canvas'), { width: 3200, height: 1000 })
      const png = await new Promise<Blob>((done) => canvas.toBlob((blob) => done(blob!), 'image/png'))
      const pasted = new DataTransfer()
      pasted.items.add(new File([png], 'screen.png', { type: 'image/png' }))
      box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: pasted, bubbles: true, cancelable: true }))
    })
    const picture = card.getByTestId('assistant-image').locator('img')
    await picture.waitFor()
    expect(await picture.getAttribute('src')).toMatch(/^data:image\/jpeg;base64,/)
    expect(await picture.evaluate((image: HTMLImageElement) => [image.naturalWidth, image.naturalHeight])).toEqual([1568, 490])
    await card.getByRole('button', { name: 'Sluiten' }).click()
    await expect.poll(() => card.count()).toBe(0)

    // Let go over the status bar, outside the workspace: the bubble moves there.
    const status = page.getByTestId('status-row')
    const box = (await status.boundingBox())!
    await bubble.dragTo(status, { targetPosition: { x: box.width / 2, y: box.height / 2 } })
    const viewport = page.viewportSize()!
    const stored = () => page.evaluate(() => JSON.parse(localStorage.getItem('verdalin.assistant.pos') ?? 'null') as { right: number; bottom: number } | null)
    await expect.poll(stored).not.toBeNull()
    // Centred on the pointer, to the pixel the browser reports it at.
    const { right, bottom } = (await stored())!
    expect(Math.abs(right - (viewport.width - box.x - box.width / 2 - 22))).toBeLessThanOrEqual(1)
    expect(Math.abs(bottom - (viewport.height - box.y - box.height / 2 - 22))).toBeLessThanOrEqual(1)

    await bubble.dragTo(page.locator('.dv-groupview').first())
    await page.locator('.dv-tab', { hasText: 'Help-assistent' }).waitFor()
    await page.locator('[data-panel=assistant]').getByText('Vraag me waar iets zit in Verdalin').waitFor()
    await expect.poll(() => bubble.count()).toBe(0)
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('verdalin.ai.v1')!).assistantMode)).toBe('panel')
    await context.close()
  })
})
