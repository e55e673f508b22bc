import { describe, expect, it } from 'vitest'
import type { HubChangeRow, PulledHubCommand } from '../transport/syncWire'
import { checkPulledCommands, PulledCommandError, type SyncColumns } from './pulledCommands'

const schema: SyncColumns = new Map([
  ['persons', new Set(['id', 'sex', 'created_at', 'updated_at'])],
  ['names', new Set(['id', 'person_id', 'given', 'surname'])],
  ['settings', new Set(['key', 'value'])],
  ['religions', new Set(['id', 'name', 'is_builtin'])],
  ['group_members', new Set(['group_id', 'person_id'])],
])

const nameInsert: HubChangeRow = { table_name: 'names', row_id: 'n1', op: 'insert', before_json: null, after_json: '{"id":"n1","person_id":"p1","given":"Jan"}' }

function command(changes: Partial<PulledHubCommand> = {}, rows: HubChangeRow[] = [nameInsert]): PulledHubCommand {
  return { commandId: 'c1', type: 'name.create', label: 'Naam', ts: '2026-12-17T08:00:00.000Z', deviceId: 'd2', authorId: 'acc-2', baseHubSeq: 3, hubSeq: 4, rows, ...changes }
}

const row = (changes: Partial<HubChangeRow>) => command({}, [{ ...nameInsert, ...changes }])

describe('pulled commands as a hub sends them', () => {
  it('pass', () => {
    const commands = [
      command(),
      command({ commandId: 'c2', hubSeq: 9 }, [
        { table_name: 'settings', row_id: 'rules', op: 'update', before_json: '{"key":"rules","value":"{}"}', after_json: '{"key":"rules","value":"[]"}' },
        { table_name: 'group_members', row_id: '["g1","p1"]', op: 'delete', before_json: null, after_json: null },
        { table_name: 'religions', row_id: 'r1', op: 'insert', before_json: null, after_json: '{"id":"r1","name":"Doopsgezind","is_builtin":0}' },
      ]),
    ]
    expect(() => checkPulledCommands(commands, schema)).not.toThrow()
  })
})

describe('a pulled command is refused', () => {
  it.each([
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
    ['with a column every object has', [row({ after_json: '{"id":"n1","__proto__":{"given":"x"}}' })], 'unknown column names.__proto__'],
    ['with a nested value', [row({ after_json: '{"id":"n1","given":{"a":1}}' })], 'names.given holds no plain value'],
    ['with an image that is no JSON', [row({ after_json: '{"id":' })], 'is not JSON'],
    ['with an image that is a list', [row({ after_json: '["n1"]' })], 'is not a row'],
    ['with an insert without after image', [row({ after_json: null })], 'has no after image'],
    ['with an update without after image', [row({ op: 'update', before_json: '{"id":"n1"}', after_json: null })], 'has no after image'],
    ['with an insert without its key', [row({ after_json: '{"person_id":"p1"}' })], 'has no id'],
    ['with an image of another row', [row({ after_json: '{"id":"n2","person_id":"p1"}' })], 'does not match its image'],
    ['with a before image of another row', [row({ op: 'delete', before_json: '{"id":"n2"}', after_json: null })], 'does not match its image'],
    ['with a malformed composite id', [row({ table_name: 'group_members', row_id: 'g1', op: 'delete', after_json: null })], 'malformed id'],
    ['with a composite id holding no plain values', [row({ table_name: 'group_members', row_id: '[{"a":1},"p1"]', op: 'delete', after_json: null })], 'malformed id'],
    ['on a setting that stays on this computer', [row({ table_name: 'settings', row_id: 'ai.enabled', op: 'update', after_json: '{"value":"true"}' })], 'settings ai.enabled does not travel'],
    ['on a built-in religion', [row({ table_name: 'religions', row_id: 'r1', after_json: '{"id":"r1","name":"x","is_builtin":1}' })], 'religions r1 does not travel'],
  ])('%s', (_case, commands, message) => {
    const attempt = () => checkPulledCommands(commands, schema)
    expect(attempt).toThrow(PulledCommandError)
    expect(attempt).toThrow(message)
  })
})
