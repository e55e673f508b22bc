import { describe, expect, it } from 'vitest'
import { SyncError } from '../SyncError'
import {
  readBaselinePage,
  readBranchPullAnswer,
  readCreatedTree,
  readHubBranches,
  readHubTrees,
  readMediaPage,
  readPullAnswer,
  readPushAnswer,
  readPushPartAnswer,
  readUploadId,
} from './syncWire'

const row = { table_name: 'persons', row_id: 'p1', op: 'insert', before_json: null, after_json: '{"id":"p1"}' }
const pulled = {
  commandId: 'c1',
  type: 'person.add',
  label: 'Persoon toegevoegd',
  ts: '2026-12-17T08:00:00Z',
  deviceId: 'd1',
  authorId: 'u1',
  baseHubSeq: 4,
  rows: [row],
  hubSeq: 5,
}
const version = { protocol: 1, schemaVersion: 12, hubVersion: '1.4.0' }
const branch = { id: 'b1', name: 'Research', status: 'open', forkedAtHubSeq: 3, authorId: 'u1', head: 9 }

function shapeError(read: () => unknown): string {
  try {
    read()
  } catch (error) {
    if (error instanceof SyncError && error.kind === 'server') return error.message
    throw error
  }
  throw new Error('read without failure')
}

describe('reading the answers of synchronisation', () => {
  it('reads a pull answer as sent', () => {
    expect(readPullAnswer({ ...version, role: 'owner', commands: [pulled], more: true, part: { next: 1024 } })).toEqual({
      ...version,
      role: 'owner',
      commands: [pulled],
      more: true,
      part: { next: 1024 },
    })
  })

  it('fills what a hub may leave out', () => {
    const { deviceId: _d, authorId: _a, baseHubSeq: _b, ...bare } = pulled
    expect(readPullAnswer({ commands: [{ ...bare, rows: [{ table_name: 't', row_id: 7, op: 'delete' }] }] })).toEqual({
      protocol: null,
      schemaVersion: null,
      hubVersion: null,
      role: null,
      commands: [{ ...bare, deviceId: '', authorId: null, baseHubSeq: null, rows: [{ table_name: 't', row_id: '7', op: 'delete', before_json: null, after_json: null }] }],
      more: false,
      part: null,
    })
    expect(readPullAnswer({ ...version, commands: [], part: { next: null } }).part).toEqual({ next: null })
    expect(readPullAnswer({ protocol: '1', schemaVersion: -1, hubVersion: 3, commands: [] })).toMatchObject({
      protocol: null,
      schemaVersion: null,
      hubVersion: null,
    })
  })

  it.each([
    ['an answer that is no object', [], 'answer'],
    ['no commands', { more: false }, 'commands'],
    ['a command that is no object', { commands: ['c1'] }, 'commands[0]'],
    ['a hub sequence that is text', { commands: [{ ...pulled, hubSeq: '5' }] }, 'commands[0].hubSeq'],
    ['a hub sequence beyond exact numbers', { commands: [{ ...pulled, hubSeq: 2 ** 53 }] }, 'commands[0].hubSeq'],
    ['a negative hub sequence', { commands: [{ ...pulled, hubSeq: -1 }] }, 'commands[0].hubSeq'],
    ['a broken base sequence', { commands: [{ ...pulled, baseHubSeq: 1.5 }] }, 'commands[0].baseHubSeq'],
    ['an empty command id', { commands: [{ ...pulled, commandId: '' }] }, 'commands[0].commandId'],
    ['an endless command id', { commands: [{ ...pulled, commandId: 'x'.repeat(257) }] }, 'commands[0].commandId'],
    ['rows that are no list', { commands: [{ ...pulled, rows: {} }] }, 'commands[0].rows'],
    ['an unknown operation', { commands: [{ ...pulled, rows: [{ ...row, op: 'drop' }] }] }, 'commands[0].rows[0].op'],
    ['a row image that is no text', { commands: [{ ...pulled, rows: [{ ...row, after_json: { id: 1 } }] }] }, 'commands[0].rows[0].after_json'],
    ['a label that is not text', { commands: [{ ...pulled, label: null }] }, 'commands[0].label'],
    ['more that is not a flag', { commands: [], more: 'yes' }, 'more'],
    ['a part that is no object', { commands: [], part: 3 }, 'part'],
    ['a part offset that is text', { commands: [], part: { next: '3' } }, 'part.next'],
    ['an inherited command list', JSON.parse('{"__proto__":{"commands":[]}}'), 'commands'],
  ])('refuses a pull answer with %s', (_case, answer, where) => {
    expect(shapeError(() => readPullAnswer(answer))).toBe(`hub answer out of shape: ${where}`)
  })

  it('reads push answers and the parts of a long push', () => {
    const results = [
      { commandId: 'c1', status: 'accepted', hubSeq: 8 },
      { commandId: 'c2', status: 'rejected', reason: 'rights' },
      { commandId: 'c3', status: 'odd', hubSeq: null, reason: 'conflict' },
    ]
    const read = [
      { commandId: 'c1', status: 'accepted', hubSeq: 8, reason: null },
      { commandId: 'c2', status: 'rejected', hubSeq: null, reason: 'rights' },
      { commandId: 'c3', status: 'odd', hubSeq: null, reason: 'conflict' },
    ]
    expect(readPushAnswer({ ...version, results })).toEqual({ ...version, results: read })
    expect(readPushPartAnswer({ uploadId: 'u9', done: false })).toEqual({ uploadId: 'u9', done: false, final: null })
    expect(readPushPartAnswer({ uploadId: 'u9' })).toEqual({ uploadId: 'u9', done: false, final: null })
    expect(readPushPartAnswer({ uploadId: 'u9', done: true, ...version, results })).toEqual({
      uploadId: 'u9',
      done: true,
      final: { ...version, results: read },
    })
  })

  it.each([
    [() => readPushAnswer({ ...version }), 'results'],
    [() => readPushAnswer({ results: [{ commandId: 'c1', status: 'accepted' }] }), 'results[0].hubSeq'],
    [() => readPushAnswer({ results: [{ commandId: 'c1', status: true }] }), 'results[0].status'],
    [() => readPushAnswer({ results: [{ status: 'accepted', hubSeq: 1 }] }), 'results[0].commandId'],
    [() => readPushAnswer({ results: [{ commandId: 'c1', status: 'rejected', reason: 5 }] }), 'results[0].reason'],
    [() => readPushPartAnswer({ done: false }), 'uploadId'],
    [() => readPushPartAnswer({ uploadId: 'u', done: true }), 'results'],
    [() => readPushPartAnswer({ uploadId: 'u', done: 1 }), 'done'],
  ])('refuses a push answer out of shape (%#)', (read, where) => {
    expect(shapeError(read)).toBe(`hub answer out of shape: ${where}`)
  })

  it('reads the pages of a baseline and ends at an empty cursor', () => {
    const tables = { persons: [{ id: 'p1', living: 1, weight: 2.5, note: null, flag: true }], names: [] }
    expect(readBaselinePage({ schemaVersion: 12, hubSeq: 40, tables, cursor: 'c2' })).toEqual({ schemaVersion: 12, hubSeq: 40, tables, cursor: 'c2' })
    expect(readBaselinePage({ schemaVersion: 12, hubSeq: 40, tables: {}, cursor: '' }).cursor).toBeNull()
    expect(readBaselinePage({ schemaVersion: 12, hubSeq: 40, tables: {} }).cursor).toBeNull()
    expect(readUploadId({ uploadId: 'up-1' })).toBe('up-1')

    const odd = readBaselinePage(JSON.parse('{"schemaVersion":1,"hubSeq":0,"tables":{"__proto__":[{"__proto__":1}]}}'))
    expect(Object.getPrototypeOf(odd.tables)).toBe(Object.prototype)
    expect(Object.keys(odd.tables)).toEqual(['__proto__'])
    expect(Object.getOwnPropertyDescriptor(odd.tables.__proto__[0], '__proto__')?.value).toBe(1)
  })

  it.each([
    [{ hubSeq: 1, tables: {} }, 'schemaVersion'],
    [{ schemaVersion: 12, hubSeq: 1 }, 'tables'],
    [{ schemaVersion: 12, hubSeq: 1, tables: [] }, 'tables'],
    [{ schemaVersion: 12, hubSeq: 1, tables: { persons: {} } }, 'tables.persons'],
    [{ schemaVersion: 12, hubSeq: 1, tables: { persons: [7] } }, 'tables.persons[0]'],
    [{ schemaVersion: 12, hubSeq: 1, tables: { persons: [{ id: { nested: 1 } }] } }, 'tables.persons[0].id'],
    [{ schemaVersion: 12, hubSeq: 1, tables: { persons: [{ n: 2 ** 60 }] } }, 'tables.persons[0].n'],
    [{ schemaVersion: 12, hubSeq: 1, tables: {}, cursor: 5 }, 'cursor'],
  ])('refuses a baseline page %j', (answer, where) => {
    expect(shapeError(() => readBaselinePage(answer))).toBe(`hub answer out of shape: ${where}`)
  })

  it('reads trees, branches and the media list', () => {
    expect(readHubTrees({ trees: [{ id: 't1', name: 'Ours', role: 'owner' }, { id: 2, name: 'Theirs', ownerName: 'ann', role: 'viewer' }] })).toEqual([
      { id: 't1', name: 'Ours', ownerName: null, role: 'owner' },
      { id: '2', name: 'Theirs', ownerName: 'ann', role: 'viewer' },
    ])
    expect(readCreatedTree({ id: 't3', role: 'owner' })).toEqual({ id: 't3', role: 'owner' })
    expect(readHubBranches({ branches: [branch, { ...branch, id: 'b2', authorId: null, head: null }] })).toEqual([
      branch,
      { ...branch, id: 'b2', authorId: null, head: null },
    ])
    expect(readBranchPullAnswer({ ...version, commands: [pulled], more: false })).toEqual({ ...version, commands: [pulled], more: false })
    expect(readMediaPage({ files: [{ name: 'a.jpg' }], next: 'n2' })).toEqual({ files: [{ name: 'a.jpg' }], next: 'n2' })
    expect(readMediaPage({ files: [], next: null })).toEqual({ files: [], next: null })
  })

  it.each([
    [() => readHubTrees({}), 'trees'],
    [() => readHubTrees({ trees: [{ id: 't1', name: 'x' }] }), 'trees[0].role'],
    [() => readHubTrees({ trees: [{ id: 1.5, name: 'x', role: 'owner' }] }), 'trees[0].id'],
    [() => readCreatedTree({ role: 'owner' }), 'id'],
    [() => readHubBranches({ branches: [{ ...branch, status: 'closed' }] }), 'branches[0].status'],
    [() => readHubBranches({ branches: [{ ...branch, forkedAtHubSeq: null }] }), 'branches[0].forkedAtHubSeq'],
    [() => readHubBranches({ branches: [{ ...branch, head: '9' }] }), 'branches[0].head'],
    [() => readMediaPage({ files: [{ name: 3 }], next: null }), 'files[0].name'],
    [() => readMediaPage({ files: 'a.jpg' }), 'files'],
    [() => readUploadId(null), 'answer'],
  ])('refuses a list out of shape (%#)', (read, where) => {
    expect(shapeError(read)).toBe(`hub answer out of shape: ${where}`)
  })
})
