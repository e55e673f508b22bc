// @vitest-environment jsdom
import { composeFeatures } from '@/shell/composition'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import type { TreeDb } from '@/tree/TreeDb'
import { createAppRouter } from './router'
import { useTreeStore } from '@/tree/stores/tree'

// The tree room answers what the frame reads of the open tree, as at start.
composeFeatures()

beforeEach(() => {
  setActivePinia(createPinia())
})

describe('the route guard', () => {
  it.each([
    ['no tree', false, '/tree', 'start'],
    ['no tree', false, '/', 'start'],
    ['a tree', true, '/', 'tree'],
    ['a tree', true, '/tree', 'tree'],
  ])('with %s open sends %s to %s', async (_, open, path, name) => {
    if (open) useTreeStore().tree = { path: '/t', name: 'T', db: {} as TreeDb, migrated: [] }
    const router = createAppRouter()
    await router.push(path)
    expect(router.currentRoute.value.name).toBe(name)
  })
})
