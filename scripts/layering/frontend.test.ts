import path from 'node:path'
import { describe, expect, it } from 'vitest'
import { fixtureFrontend } from './fixtureFrontend.testing'
import { frontendViolations } from './frontend.mjs'
import { frontendServices } from './services.mjs'

const frontend = fixtureFrontend()

describe('the front-end layering rule', () => {
  it.each([
    ['a room that imports a component of a room its subsystem does not need', {
      'search/panel.ts': "import Card from '@/editing/components/Card.vue'\nexport default Card",
    }, [/search\/panel.ts:1: search imports editing\/components\/Card/]],
    ['a frame file that imports a feature', {
      'shell/menu.ts': "import { useTreeStore } from '../tree/stores/tree'\nuseTreeStore()",
    }, [/shell\/menu.ts:1: the frame imports the feature module tree\/stores\/tree/]],
    ['a lazy import of a feature component by the frame', {
      'shell/panels.ts': "export const view = () => import('@/search/Panel.vue')",
    }, [/the frame imports the feature module search\/Panel/]],
    ['a room outside every subsystem', { 'gadgets/x.ts': "import { a } from '@/shell/a'\nexport { a }" }, [/room "gadgets" has no subsystem/]],
    ['two rooms of one subsystem that import each other', {
      'media/a.ts': "import { b } from '@/files/b'\nexport const a = b",
      'files/b.ts': "import { a } from '@/media/a'\nexport const b = a",
    }, [/cycle: files -> media -> files/]],
  ])('refuses %s', (_, files, refusals) => {
    const problems: string[] = frontendViolations(frontend(files), [])
    expect(problems).toHaveLength(refusals.length)
    refusals.forEach((refusal, n) => expect(problems[n]).toMatch(refusal))
  })

  it.each([
    ['a room that imports what its subsystem needs', { 'editing/card.ts': "import { name } from '@/records/names'\nexport { name }" }],
    ['an import of types only', {
      'search/a.ts': "import type { Card } from '@/editing/card'\nimport { type Row, type Cell } from '../editing/rows'\nexport type A = [Card, Row, Cell]",
    }],
    ['the composition file', { 'shell/composition.ts': "const all = import.meta.glob('../*/contributions.ts')\nimport '@/editing/contributions'\nexport { all }" }],
    ['tests and test helpers', { 'shell/a.test.ts': "import '@/editing/x'", 'shell/dock.testing.ts': "import '@/editing/x'", 'shell/testing/y.ts': "import '@/editing/x'" }],
    ['packages', { 'shell/a.ts': "import { ref } from 'vue'\nexport { ref }" }],
  ])('lets pass %s', (_, files) => {
    expect(frontendViolations(frontend(files), [])).toEqual([])
  })

  it('lets a listed service pass, for the room it is listed for', () => {
    const files = {
      'versions/engine.ts': "import { syncColumns } from '@/hub/syncColumns'\nexport { syncColumns }",
      'tree/store.ts': "import { syncColumns } from '@/hub/syncColumns'\nexport { syncColumns }",
    }
    const services = [{ from: 'versions', module: 'hub/syncColumns', use: 'sync columns' }]
    const problems: string[] = frontendViolations(frontend(files), services)
    expect(problems).toEqual([expect.stringMatching(/^frontend\/tree\/store.ts:1: tree imports hub\/syncColumns/)])
  })


  // Parses every file of the front end: seconds on a loaded machine.
  it('holds for this checkout', { timeout: 60_000 }, () => {
    const checkout = path.resolve(__dirname, '../../frontend')
    expect(frontendViolations(checkout, frontendServices)).toEqual([])
  })
})
