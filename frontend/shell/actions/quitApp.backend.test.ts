// @vitest-environment jsdom
import { readdirSync } from 'node:fs'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, inject, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { loopbackFetch } from '../../../tests/support/loopbackFetch'
import { i18n } from '@/i18n'
import { renameTree } from '@/tree/commands/renameTree'
import { readMeta } from '@/tree/keyValues'
import { useTreeStore } from '@/tree/stores/tree'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { serveTransport, setTransport, type Transport } from '../platform/channel'
import { answerCloseRequests, closeRequestedEvent } from './closeRequests'
import { useActions } from './useActions'

const backend = inject('backend')
const real = serveTransport({ base: backend.base, token: backend.token }, loopbackFetch as typeof fetch)

/** Holds every batch until it is let go, and keeps the process alive when asked to end. */
function slowWritesTransport() {
  let release!: () => void
  const gate = new Promise<void>((resolve) => (release = resolve))
  const exits: unknown[] = []
  let slow = false
  const transport: Transport = {
    async call(command, args, channels) {
      if (command === 'plugin:process|exit') {
        exits.push(args)
        return null
      }
      if (slow && command === 'execute_batch') await gate
      return real.call(command, args, channels)
    },
    assetUrl: (path) => real.assetUrl(path),
  }
  return { transport, exits, release, slowDown: () => (slow = true) }
}

let store: ReturnType<typeof useTreeStore>
beforeEach(() => {
  i18n.global.locale.value = 'en'
  setActivePinia(createPinia())
  store = useTreeStore()
})
afterEach(async () => {
  await store.close()
  setTransport(null)
})

const turns = async (n: number) => {
  for (let i = 0; i < n; i++) await new Promise((resolve) => setTimeout(resolve, 10))
}

describe('quitting while a batch is being written', () => {
  it('ends the process only after the batch has committed, so the change is in the tree file', async () => {
    const slow = slowWritesTransport()
    setTransport(slow.transport)
    await store.create(scratchFolder(backend.home), 'Jansen')
    slow.slowDown()
    const written = store.execute(renameTree, { name: 'Visser', previous: 'Jansen' })
    useActions().run('app.quit')
    await turns(20)
    expect(slow.exits).toEqual([])
    slow.release()
    await written
    await expect.poll(() => slow.exits).toEqual([{ code: 0 }])
    expect(await readMeta(store.tree!.db, 'tree_name')).toBe('Visser')
  })

  it('waits for the edit that the focused field commits on losing the focus', async () => {
    const slow = slowWritesTransport()
    setTransport(slow.transport)
    await store.create(scratchFolder(backend.home), 'Jansen')
    slow.slowDown()
    const field = document.body.appendChild(document.createElement('input'))
    field.addEventListener('blur', () => void store.execute(renameTree, { name: 'De Vries', previous: 'Jansen' }))
    field.focus()
    useActions().run('app.quit')
    await turns(20)
    expect(slow.exits).toEqual([])
    slow.release()
    await expect.poll(() => slow.exits).toEqual([{ code: 0 }])
    expect(await readMeta(store.tree!.db, 'tree_name')).toBe('De Vries')
    field.remove()
  })

  it('ends a view of the past first, so its copy does not outlive the program', async () => {
    const slow = slowWritesTransport()
    setTransport(slow.transport)
    await store.create(scratchFolder(backend.home), 'Jansen')
    await store.execute(renameTree, { name: 'Visser', previous: 'Jansen' })
    expect(await store.viewAt(0, 'Begin')).toBe(true)
    const backups = join(store.viewing!.live.path, 'backups')
    useActions().run('app.quit')
    await expect.poll(() => slow.exits).toEqual([{ code: 0 }])
    expect(store.viewing).toBeNull()
    expect(readdirSync(backups).filter((name) => name.startsWith('view-'))).toEqual([])
  })

  it('stays open and shows the failure when a write failed; the next quit goes', async () => {
    const slow = slowWritesTransport()
    setTransport(slow.transport)
    await store.create(scratchFolder(backend.home), 'Jansen')
    const shown = vi.spyOn(toast, 'error')
    await store.tree!.db.executeBatch([{ sql: 'INSERT INTO no_such_table VALUES (1)' }]).catch(() => {})
    useActions().run('app.quit')
    await expect.poll(() => shown).toHaveBeenCalledOnce()
    expect(String(shown.mock.calls[0][0])).toMatch(/^Saving failed: /)
    expect(slow.exits).toEqual([])
    useActions().run('app.quit')
    await expect.poll(() => slow.exits).toEqual([{ code: 0 }])
  })
})

describe("the window's close request", () => {
  let stopAnswering: () => void
  beforeEach(() => {
    stopAnswering = answerCloseRequests()
  })
  afterEach(() => stopAnswering())

  /** What the window shell does: dispatch the event, and take the page's answer if it gives one. */
  function requestClose() {
    const answers: string[] = []
    const request = new CustomEvent(closeRequestedEvent, { cancelable: true, detail: (answer: string) => answers.push(answer) })
    const heard = !window.dispatchEvent(request)
    return { heard, answers }
  }

  it('is heard, and ends the process only after the batch under way has committed', async () => {
    const slow = slowWritesTransport()
    setTransport(slow.transport)
    await store.create(scratchFolder(backend.home), 'Jansen')
    slow.slowDown()
    const written = store.execute(renameTree, { name: 'Visser', previous: 'Jansen' })
    const close = requestClose()
    expect(close.heard).toBe(true)
    await turns(20)
    expect(slow.exits).toEqual([])
    slow.release()
    await written
    await expect.poll(() => slow.exits).toEqual([{ code: 0 }])
    expect(await readMeta(store.tree!.db, 'tree_name')).toBe('Visser')
    expect(close.answers).toEqual([])
  })

  it('keeps the window and shows the failure when a write failed; the next request goes', async () => {
    const slow = slowWritesTransport()
    setTransport(slow.transport)
    await store.create(scratchFolder(backend.home), 'Jansen')
    const shown = vi.spyOn(toast, 'error')
    await store.tree!.db.executeBatch([{ sql: 'INSERT INTO no_such_table VALUES (1)' }]).catch(() => {})
    const first = requestClose()
    await expect.poll(() => first.answers).toEqual(['stays'])
    expect(String(shown.mock.calls[0][0])).toMatch(/^Saving failed: /)
    expect(slow.exits).toEqual([])
    requestClose()
    await expect.poll(() => slow.exits).toEqual([{ code: 0 }])
  })

  it('answers "failed" when the process cannot be ended, so the shell closes the window itself', async () => {
    setTransport({
      call: (command, args, channels) =>
        command === 'plugin:process|exit' ? Promise.reject(new Error('no process plugin')) : real.call(command, args, channels),
      assetUrl: (path) => real.assetUrl(path),
    })
    const close = requestClose()
    await expect.poll(() => close.answers).toEqual(['failed'])
  })

  it('is no longer heard once the page stops answering', async () => {
    stopAnswering()
    expect(requestClose().heard).toBe(false)
  })
})
