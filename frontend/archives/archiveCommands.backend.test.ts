// The archive command of the real back end, on the refusals that need no network: the
// page's wire form must reach the path check, and its refusal must read as "refused".
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { invoke } from '@/shell/platform/channel'
import { archiveFetch } from './archiveFetch'
import { archiveGet, type ArchivePath } from './archiveCommands'
import { archiveTransport } from './archiveTransport'

useBackend()

describe('archive_get of the back end', () => {
  it.each(['/1.1/records/search.json/', '/1.1/Records/search.json', '/1.1/records/search.json?x=1', '/1.1/records/list.json', ''])(
    'refuses the path %j before anything is sent, and the page reads it as "refused"',
    async (path) => {
      await expect(archiveGet({ path: path as ArchivePath, query: [['name', 'Jan']] })).rejects.toThrow(`host_refused: path ${path} is not allowed`)
      await expect(archiveFetch(archiveTransport, path as ArchivePath, [])).rejects.toMatchObject({ name: 'ArchiveError', code: 'refused' })
    },
  )

  it.each([
    ['no request', {}],
    ['a request without its query', { request: { path: '/1.1/records/search.json' } }],
    ['a query pair of three texts', { request: { path: '/1.1/records/search.json', query: [['a', 'b', 'c']] } }],
    ['a number as value', { request: { path: '/1.1/records/search.json', query: [['a', 1]] } }],
  ])('refuses %s as a malformed argument', async (_case, args) => {
    await expect(invoke('archive_get', args)).rejects.toThrow()
  })
})
