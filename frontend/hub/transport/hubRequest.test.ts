import { beforeEach, describe, expect, it, vi } from 'vitest'
import { CommandError } from '@/shell/platform/channel'
import type { SyncError } from '../SyncError'
import { hubRequestCommand } from '../backendCommands'
import { hubRequest } from './hubRequest'

vi.mock('../backendCommands', () => ({ hubRequestCommand: vi.fn() }))

const command = vi.mocked(hubRequestCommand)

function answers(status: number, body: string) {
  command.mockResolvedValueOnce({ status, body })
}

async function failure(): Promise<SyncError> {
  return hubRequest('h', 'GET', '/v1/trees').then(
    () => {
      throw new Error('no failure')
    },
    (error: SyncError) => error,
  )
}

beforeEach(() => command.mockReset())

describe('hubRequest', () => {
  it('hands the command its arguments with null for what is not given', async () => {
    answers(200, '{"ok":true}')
    expect(await hubRequest('h', 'GET', '/v1/trees')).toEqual({ ok: true })
    answers(200, '[]')
    await hubRequest('h', 'POST', '/v1/trees', { query: [['a', '1']], body: { name: 'x' } })
    expect(command.mock.calls).toEqual([
      ['h', 'GET', '/v1/trees', null, null],
      ['h', 'POST', '/v1/trees', [['a', '1']], { name: 'x' }],
    ])
  })

  it.each([
    [200, '', null],
    [204, '', null],
    [201, '{"id":"t1"}', { id: 't1' }],
    [299, '"text"', 'text'],
  ])('gives the JSON of a %i answer', async (status, body, value) => {
    answers(status, body)
    expect(await hubRequest('h', 'GET', '/v1/trees')).toEqual(value)
  })

  it.each([
    [200, 'not json', 'server', 'hub answered 200 without JSON'],
    [500, '<html>oops</html>', 'server', 'hub answered 500'],
    [401, '<html>sign in</html>', 'auth', 'hub answered 401'],
    [404, 'Not Found', 'not_found', 'hub answered 404'],
    [404, '', 'not_found', 'hub answered 404'],
    [404, '{"error":{"code":"no_tree"}}', 'not_found', 'hub answered 404 no_tree'],
    [401, '{"error":{"code":"token"}}', 'auth', 'hub answered 401 token'],
    [403, '{"error":{"code":"rights"}}', 'server', 'hub answered 403 rights'],
    [403, '{"error":"revoked"}', 'server', 'hub answered 403'],
    [403, '{"error":{"code":7}}', 'server', 'hub answered 403'],
    [409, '[1,2]', 'server', 'hub answered 409'],
    [500, '{"error":{"code":""}}', 'server', 'hub answered 500'],
    [100, '', 'server', 'hub answered 100'],
  ])('turns %i %s into %s "%s"', async (status, body, kind, message) => {
    answers(status, body)
    const error = await failure()
    expect([error.kind, error.message, error.hub, error.endedAt]).toEqual([kind, message, null, null])
  })

  it('carries the end of a revoked share and the hub of a version mismatch', async () => {
    answers(403, '{"error":{"code":"revoked"},"endedAt":"2026-12-01T10:00:00Z"}')
    expect(await failure()).toMatchObject({ kind: 'revoked', message: 'hub answered 403 revoked', endedAt: '2026-12-01T10:00:00Z' })
    answers(403, '{"error":{"code":"revoked"},"endedAt":12}')
    expect(await failure()).toMatchObject({ kind: 'revoked', endedAt: null })
    answers(422, '{"error":{"code":"version"},"hub":{"protocol":2,"schemaVersion":14,"hubVersion":"2.1.0"}}')
    expect(await failure()).toMatchObject({
      kind: 'version',
      message: 'hub answered 422 version',
      hub: { protocol: 2, schemaVersion: 14, hubVersion: '2.1.0' },
    })
    answers(422, '{"hub":{"protocol":"two","schemaVersion":1e300}}')
    expect(await failure()).toMatchObject({ kind: 'version', hub: { protocol: null, schemaVersion: null, hubVersion: null } })
    answers(422, '{"hub":[2]}')
    expect(await failure()).toMatchObject({ kind: 'version', message: 'hub answered 422', hub: null })
  })

  it('does not take inherited members for the error code', async () => {
    answers(403, '{"error":{"__proto__":{"code":"revoked"}}}')
    expect((await failure()).kind).toBe('server')
  })

  it('throws a failed command as the SyncError of its text', async () => {
    command.mockRejectedValueOnce(new CommandError('hub_request', 'timeout: the hub did not answer within 20 s'))
    expect(await failure()).toMatchObject({ kind: 'offline', message: 'timeout: the hub did not answer within 20 s' })
  })
})
