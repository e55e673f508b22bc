import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { CommandError } from '@/shell/platform/channel'
import { hubMediaDownloadCommand, hubMediaUploadCommand, hubRequestCommand, type HubReply } from '../backendCommands'
import { HubTransport } from './HubTransport'
import { mediaLimitKey } from './hubMediaLimit'
import { hubSchemaVersion } from './protocol'

vi.mock('../backendCommands', () => ({
  hubRequestCommand: vi.fn(),
  hubMediaUploadCommand: vi.fn(),
  hubMediaDownloadCommand: vi.fn(),
}))

const request = vi.mocked(hubRequestCommand)
const upload = vi.mocked(hubMediaUploadCommand)
const download = vi.mocked(hubMediaDownloadCommand)

/** Answers each request by the action or path it names, and notes it. */
function hubAnswering(answer: (path: string, body: any) => HubReply) {
  request.mockImplementation(async (_hub, _method, path, _query, body) => answer(path, body))
}

function sent() {
  return request.mock.calls.map(([, method, path, query, body]) => ({ method, path, query, body: body as Record<string, any> }))
}

const transport = new HubTransport('h', '/trees/ours')

beforeEach(() => {
  request.mockReset()
  upload.mockReset()
  download.mockReset()
})
afterEach(() => vi.unstubAllGlobals())

describe('the hub transport', () => {
  it('builds the queries of pulls, baselines and the media list', async () => {
    hubAnswering(() => ({ status: 200, body: '{"commands":[],"files":[],"schemaVersion":1,"hubSeq":0,"tables":{}}' }))
    await transport.pull('t1', 5)
    await transport.pull('t1', 5, 2)
    await transport.pullBranch('t1', 'b/1', 7)
    await transport.downloadBaseline('t1', null)
    await transport.downloadBaseline('t1', 'c2')
    await transport.listMedia('t1', null)
    await transport.listMedia('t 1', 'n3')
    expect(sent().map(({ method, path, query }) => [method, path, query])).toEqual([
      ['GET', '/v1/trees/t1/pull', [['after', '5']]],
      ['GET', '/v1/trees/t1/pull', [['after', '5'], ['offset', '2']]],
      ['GET', '/v1/trees/t1/branches/b%2F1/pull', [['after', '7']]],
      ['GET', '/v1/trees/t1/baseline', null],
      ['GET', '/v1/trees/t1/baseline', [['cursor', 'c2']]],
      ['GET', '/v1/trees/t1/media', null],
      ['GET', '/v1/trees/t%201/media', [['after', 'n3']]],
    ])
  })

  it('puts the protocol and schema first on every push and part', async () => {
    hubAnswering(() => ({ status: 200, body: '{"results":[],"uploadId":"u1","done":false}' }))
    const command = { commandId: 'c1', type: 't', label: 'l', ts: 'x', deviceId: 'd', authorId: null, baseHubSeq: null, rows: [] }
    await transport.push('t1', { commands: [command] })
    await transport.pushPart('t1', { uploadId: null, index: 0, count: 2, command })
    await transport.pushBranch('t1', 'b1', { create: { name: 'Research', forkedAtHubSeq: 3 }, commands: [] })
    await transport.pushBranch('t1', 'b1', { commands: [] })
    await transport.pushBranchPart('t1', 'b1', { uploadId: 'u1', index: 1, count: 2, command })
    const bodies = sent().map(({ path, body }) => [path, JSON.stringify(body)])
    const head = `{"protocol":1,"schemaVersion":${hubSchemaVersion}`
    expect(bodies).toEqual([
      ['/v1/trees/t1/push', `${head},"commands":[${JSON.stringify(command)}]}`],
      ['/v1/trees/t1/push/parts', `${head},"uploadId":null,"index":0,"count":2,"command":${JSON.stringify(command)}}`],
      ['/v1/trees/t1/branches/b1/push', `${head},"create":{"name":"Research","forkedAtHubSeq":3},"commands":[]}`],
      ['/v1/trees/t1/branches/b1/push', `${head},"commands":[]}`],
      ['/v1/trees/t1/branches/b1/push/parts', `${head},"uploadId":"u1","index":1,"count":2,"command":${JSON.stringify(command)}}`],
    ])
  })

  it('uploads a baseline as begin, blocks and commit', async () => {
    hubAnswering((_path, body) => ({ status: 200, body: body.action === 'begin' ? '{"uploadId":"up"}' : '' }))
    await transport.uploadBaseline('t1', 12, [{ persons: [] }, { names: [] }])
    await transport.uploadBaseline('t1', 12, [])
    expect(sent().map(({ body }) => body)).toEqual([
      { action: 'begin', protocol: 1, schemaVersion: 12 },
      { action: 'block', uploadId: 'up', index: 0, tables: { persons: [] } },
      { action: 'block', uploadId: 'up', index: 1, tables: { names: [] } },
      { action: 'commit', uploadId: 'up' },
      { action: 'begin', protocol: 1, schemaVersion: 12 },
      { action: 'commit', uploadId: 'up' },
    ])
  })

  it('aborts a failed baseline upload and throws the failure, not the abort', async () => {
    hubAnswering((_path, body) => {
      if (body.action === 'begin') return { status: 200, body: '{"uploadId":"up"}' }
      if (body.action === 'block' && body.index === 1) return { status: 500, body: '{"error":{"code":"disk"}}' }
      if (body.action === 'abort') return { status: 500, body: '{"error":{"code":"abort"}}' }
      return { status: 200, body: '' }
    })
    await expect(transport.uploadBaseline('t1', 12, [{}, {}, {}])).rejects.toMatchObject({ kind: 'server', message: 'hub answered 500 disk' })
    expect(sent().map(({ body }) => body.action)).toEqual(['begin', 'block', 'block', 'abort'])

    request.mockReset()
    hubAnswering(() => ({ status: 200, body: '{"upload":"no id"}' }))
    await expect(transport.uploadBaseline('t1', 12, [{}])).rejects.toMatchObject({ message: 'hub answer out of shape: uploadId' })
    expect(sent().map(({ body }) => body.action)).toEqual(['begin'])
  })

  it.each([
    [201, 'stored'],
    [200, 'exists'],
    [404, 'not_accepted'],
    [409, 'not_accepted'],
  ])('gives an upload answered %i as %s', async (status, outcome) => {
    upload.mockResolvedValueOnce({ status, body: '' })
    expect(await transport.putMedia('t1', 'a.jpg', 'f'.repeat(64))).toBe(outcome)
  })

  it.each([
    [200, 'stored'],
    [404, 'unavailable'],
  ])('gives a download answered %i as %s', async (status, outcome) => {
    download.mockResolvedValueOnce({ status, body: '' })
    expect(await transport.getMedia('t1', 'a.jpg', 'f'.repeat(64))).toBe(outcome)
  })

  it.each([
    ['putMedia', 401, 'auth'],
    ['putMedia', 500, 'server'],
    ['putMedia', 204, 'server'],
    ['getMedia', 401, 'auth'],
    ['getMedia', 206, 'server'],
  ] as const)('throws for %s answered %i as %s', async (operation, status, kind) => {
    upload.mockResolvedValueOnce({ status, body: '' })
    download.mockResolvedValueOnce({ status, body: '' })
    await expect(transport[operation]('t1', 'a.jpg', 'h')).rejects.toMatchObject({ kind, message: `hub answered ${status}` })
  })

  it('sends a transfer with the tree folder and the bandwidth limit, and maps its failure', async () => {
    const values = new Map([[mediaLimitKey, '256']])
    vi.stubGlobal('localStorage', { getItem: (key: string) => values.get(key) ?? null })
    upload.mockResolvedValueOnce({ status: 201, body: '' })
    await transport.putMedia('t1', 'a.jpg', 'abc')
    expect(upload).toHaveBeenCalledWith({ hubId: 'h', treeId: 't1', treePath: '/trees/ours', fileName: 'a.jpg', hash: 'abc', limitKib: 256 })
    download.mockRejectedValueOnce(new CommandError('hub_media_download', 'hash: the downloaded file does not match its hash'))
    await expect(new HubTransport('h').getMedia('t1', 'a.jpg', 'abc')).rejects.toMatchObject({ kind: 'server' })
    expect(download.mock.calls[0][0]).toMatchObject({ treePath: '' })
  })
})
