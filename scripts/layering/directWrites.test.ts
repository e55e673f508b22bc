import path from 'node:path'
import { describe, expect, it } from 'vitest'
import { fixtureFrontend } from './fixtureFrontend.testing'
import { directWriteViolations } from './directWrites.mjs'

const frontend = fixtureFrontend()

describe('the rule of direct writes', () => {
  it.each([
    ['a batch sent by a feature', { 'hub/sync.ts': 'export const f = (db) =>\n  db.executeBatch([])' }, [/^hub\/sync.ts:2: executeBatch outside the command bus/]],
    ['a write stream opened by a feature', { 'exchange/load.ts': 'export const f = (db) => db.openWriteStream({})' }, [/^exchange\/load.ts:1: openWriteStream outside/]],
    ['a batch sent from a component', { 'editing/Card.vue': '<template><p/></template>\n<script setup lang="ts">\nprops.db.executeBatch([])\n</script>' }, [/^editing\/Card.vue:3: executeBatch/]],
    ['the method taken by name', { 'ai/run.ts': "export const send = db['executeBatch']" }, [/^ai\/run.ts:1: executeBatch/]],
    ['the method passed on', { 'ai/run.ts': 'export const send = db.executeBatch.bind(db)' }, [/^ai\/run.ts:1: executeBatch/]],
    ['a tree-room file other than the module', { 'tree/keys.ts': 'db.executeBatch([])\ndb.openWriteStream()' }, [/^tree\/keys.ts:1: executeBatch/, /^tree\/keys.ts:2: openWriteStream/]],
  ])('refuses %s', (_, files, refusals) => {
    const problems = directWriteViolations(frontend(files))
    expect(problems).toHaveLength(refusals.length)
    refusals.forEach((refusal, n) => expect(problems[n]).toMatch(refusal))
  })

  it.each([
    ['the module of direct writes', { 'tree/directWrites.ts': 'db.executeBatch([])\ndb.openWriteStream()' }],
    ['the command bus and its history operations', {
      'versions/CommandBus.ts': 'db.executeBatch([])',
      'versions/branchMerge.ts': 'db.executeBatch([])',
      'versions/branchSwitch.ts': 'db.executeBatch([])',
      'versions/branches.ts': 'db.executeBatch([])',
      'versions/snapshots.ts': 'db.executeBatch([])',
    }],
    ['tests and test helpers', { 'hub/a.test.ts': 'db.executeBatch([])', 'hub/b.testing.ts': 'db.executeBatch([])', 'hub/testing/c.ts': 'db.openWriteStream()' }],
    ['the handle declaring its methods and a type naming them', {
      'tree/TreeDb.ts': 'export class TreeDb { executeBatch() {} openWriteStream() {} }',
      'ai/runs.ts': "export type Db = Pick<TreeDb, 'executeBatch'>",
    }],
    ['a write through the module', { 'ai/runs.ts': "writeDirectly(db, 'ai', [])" }],
  ])('lets pass %s', (_, files) => {
    expect(directWriteViolations(frontend(files))).toEqual([])
  })

  // Parses every file of the front end: seconds on a loaded machine.
  it('holds for the front end', { timeout: 60_000 }, () => {
    expect(directWriteViolations(path.resolve(__dirname, '../../frontend'))).toEqual([])
  })
})
