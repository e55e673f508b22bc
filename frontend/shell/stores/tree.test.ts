import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'

const answers = vi.hoisted(() => new Map<string, (args: Record<string, unknown>) => unknown>())
vi.mock('@/shell/platform/channel', () => ({
  invoke: vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    const answer = answers.get(command)
    if (!answer) throw new Error(`unexpected call ${command}`)
    return answer(args)
  }),
  invokePlugin: vi.fn(async (plugin: string, command: string, args: Record<string, unknown> = {}) =>
    answers.get(`plugin:${plugin}|${command}`)?.(args),
  ),
}))

const { useTreeStore } = await import('./tree')

beforeEach(() => {
  setActivePinia(createPinia())
  answers.clear()
  answers.set('list_recent', () => ['/trees/a.verdalin'])
  answers.set('close_tree', () => null)
})

describe('the open tree', () => {
  it('keeps the start screen with a clear text when the folder holds no tree', async () => {
    answers.set('open_tree', () => 't1')
    answers.set('query', () => [])
    const store = useTreeStore()
    expect(await store.openPath('/trees/empty')).toBe(false)
    expect(store.isOpen).toBe(false)
    expect(store.error).toBe('Dit is geen Verdalin-stamboom.')
    expect(store.recent).toEqual(['/trees/a.verdalin'])
  })

  it('shows any other failure as the general text with its message', async () => {
    answers.set('open_tree', () => {
      throw new Error('no tree found at /x')
    })
    const store = useTreeStore()
    expect(await store.openPath('/x')).toBe(false)
    expect(store.error).toBe('Er ging iets mis: no tree found at /x')
  })

  it('clears the last failure when the next operation starts, and opens nothing when the picker is cancelled', async () => {
    answers.set('open_tree', () => {
      throw new Error('gone')
    })
    answers.set('plugin:dialog|open', () => null)
    const store = useTreeStore()
    await store.openPath('/x')
    expect(await store.openWithDialog()).toBe(false)
    expect(store.error).toBeNull()
  })

  it('reads an unreadable recent list as an empty one', async () => {
    answers.set('list_recent', () => {
      throw new Error('unsupported: list_recent')
    })
    const store = useTreeStore()
    await store.refreshRecent()
    expect(store.recent).toEqual([])
  })
})
