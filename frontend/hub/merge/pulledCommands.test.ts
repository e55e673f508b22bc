import { describe, expect, it } from 'vitest'
import { checkPulledCommands, PulledCommandError, type SyncColumns } from './pulledCommands'

const schema: SyncColumns = new Map([
  ['persons', new Set(['id', 'sex', 'created_at', 'updated_at'])],
  ['names', new Set(['id', 'person_id', 'given', 'surname'])],
  ['settings', new Set(['key', 'value'])],
  ['religions', new Set(['id', 'name', 'is_builtin'])],
  ['group_members', new Set(['group_id', 'person_id'])],
])

const nameInsert = { table_name: 'names', row_id: 'n1', op: 'insert', before_json: null, after_json: '{"id":"n1","person_id":"p1","given":"Jan"}' }

function command(changes: Record<string, unknown> = {}, rows: unknown[] = [nameInsert]) {
  return { commandId: 'c1', type: 'name.create', label: 'Naam', ts: '2026-12-17T08:00:00.000Z', deviceId: 'd2', authorId: 'acc-2', baseHubSeq: 3, hubSeq: 4, rows, ...changes }
}

const row = (changes: Record<string, unknown>) => command({}, [{ ...nameInsert, ...changes }])

describe('pulled commands as a hub sends them', () => {
  it('pass with their rows as they came', () => {
    const commands = [
      command(),
      command({ commandId: 'c2', hubSeq: 9, authorId: null, baseHubSeq: null, deviceId: '' }, [
        { table_name: 'settings', row_id: 'rules', op: 'update', before_json: '{"key":"rules","value":"{}"}', after_json: '{"key":"rules","value":"[]"}' },
        { table_name: 'group_members', row_id: '["g1","p1"]', op: 'delete', before_json: null, after_json: null },
      ]),
    ]
    expect(checkPulledCommands(commands, schema)).toEqual(commands)
  })
})

describe('a pulled command is refused', () => {
  it.each([
    ['no object', ['c1'], 'pulled command ?: no object'],
    ['without an id', [command({ commandId: '' })], 'no command id'],
    ['with a label that is no text', [command({ label: 7 })], 'is not text'],
    ['with an author that is no text', [command({ authorId: 5 })], 'the author is not text'],
    ['without a hub number', [command({ hubSeq: undefined })], 'no hub number'],
    ['with a hub number that is text', [command({ hubSeq: '4' })], 'no hub number'],
    ['with hub number 0', [command({ hubSeq: 0 })], 'no hub number'],
    ['with a broken base number', [command({ baseHubSeq: 1.5 })], 'the base number is not a whole number'],
    ['without rows', [command({ rows: null })], 'no rows'],
    ['out of hub order', [command({ hubSeq: 7 }), command({ commandId: 'c2', hubSeq: 5 })], 'pulled command c2: hub number 5 is out of order'],
    ['at the same hub number', [command(), command({ commandId: 'c2' })], 'hub number 4 is out of order'],
    ['when it comes twice', [command(), command({ hubSeq: 8 })], 'pulled command c1: comes twice'],
    ['on a table that does not travel', [row({ table_name: 'meta', row_id: 'hub_tree_id', after_json: '{"key":"hub_tree_id","value":"x"}' })], 'unknown table meta'],
    ['on the change log', [row({ table_name: 'changes' })], 'unknown table changes'],
    ['on a table name made to break SQL', [row({ table_name: 'names; DROP TABLE persons' })], 'unknown table'],
    ['on a table name that would break a log line', [row({ table_name: 'x\nERROR forged' })], 'unknown table x?ERROR forged'],
    ['on a table name every object has', [row({ table_name: '__proto__' })], 'unknown table __proto__'],
    ['with an unknown column', [row({ after_json: '{"id":"n1","person_id":"p1","nickname":"J"}' })], 'unknown column names.nickname'],
    ['with a column name made to break SQL', [row({ after_json: '{"id":"n1","given = 1 --":"x"}' })], 'unknown column names.given = 1 --'],
    ['with a nested value', [row({ after_json: '{"id":"n1","given":{"a":1}}' })], 'names.given holds no plain value'],
    ['with an image that is no JSON', [row({ after_json: '{"id":' })], 'is not JSON'],
    ['with an image that is a list', [row({ after_json: '["n1"]' })], 'is not a row'],
    ['with an image that is no text', [row({ after_json: { id: 'n1' } })], 'is not text'],
    ['with a bulk marker', [row({ op: 'bulk' })], 'unknown operation bulk'],
    ['with an insert without after image', [row({ after_json: null })], 'has no after image'],
    ['with an update without after image', [row({ op: 'update', before_json: '{"id":"n1"}', after_json: null })], 'has no after image'],
    ['with an insert without its key', [row({ after_json: '{"person_id":"p1"}' })], 'has no id'],
    ['with an image of another row', [row({ after_json: '{"id":"n2","person_id":"p1"}' })], 'does not match its image'],
    ['with a malformed composite id', [row({ table_name: 'group_members', row_id: 'g1', op: 'delete', after_json: null })], 'malformed id'],
    ['with a composite id holding no plain values', [row({ table_name: 'group_members', row_id: '[{"a":1},"p1"]', op: 'delete', after_json: null })], 'malformed id'],
    ['without a row id', [row({ row_id: '' })], 'has no id'],
    ['on a setting that stays on this computer', [row({ table_name: 'settings', row_id: 'ai.enabled', op: 'update', after_json: '{"value":"true"}' })], 'settings ai.enabled does not travel'],
    ['on a built-in religion', [row({ table_name: 'religions', row_id: 'r1', after_json: '{"id":"r1","name":"x","is_builtin":1}' })], 'religions r1 does not travel'],
  ])('%s', (_case, commands, message) => {
    const attempt = () => checkPulledCommands(commands, schema)
    expect(attempt).toThrow(PulledCommandError)
    expect(attempt).toThrow(message)
  })
})
