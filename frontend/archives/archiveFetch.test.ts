import { describe, expect, it } from 'vitest'
import { CommandError } from '@/shell/platform/channel'
import { archiveFetch } from './archiveFetch'
import { ArchiveError, archiveErrorKey } from './ArchiveError'
import type { ArchiveTransport } from './archiveTransport'

const answering = (status: number, body: unknown = '{}'): ArchiveTransport => ({ get: async () => ({ status, body: body as string }) })
const failing = (failure: unknown): ArchiveTransport => ({
  get: async () => {
    throw failure
  },
})

async function failureOf(transport: ArchiveTransport): Promise<ArchiveError> {
  const failure = await archiveFetch(transport, '/1.1/records/search.json', []).then(
    () => null,
    (error: unknown) => error,
  )
  expect(failure).toBeInstanceOf(ArchiveError)
  return failure as ArchiveError
}

describe('archiveFetch', () => {
  it('hands over the path and pairs and gives the body of a 200 answer', async () => {
    const calls: unknown[] = []
    const transport: ArchiveTransport = {
      get: async (path, query) => {
        calls.push([path, query])
        return { status: 200, body: 'text' }
      },
    }
    expect(await archiveFetch(transport, '/1.1/records/show.json', [['archive', 'frl']])).toBe('text')
    expect(calls).toEqual([['/1.1/records/show.json', [['archive', 'frl']]]])
  })

  it.each([
    [429, 'rate_limited', 'the archive asks us to slow down (HTTP 429)'],
    [400, 'bad_query', 'the archive refused the query (HTTP 400)'],
    [302, 'unavailable', 'the archive answered HTTP 302'],
    [404, 'unavailable', 'the archive answered HTTP 404'],
    [500, 'unavailable', 'the archive answered HTTP 500'],
  ])('turns status %i into %s', async (status, code, message) => {
    expect(await failureOf(answering(status))).toMatchObject({ code, message })
  })

  it('refuses a 200 answer without a text body', async () => {
    expect(await failureOf(answering(200, { html: true }))).toMatchObject({ code: 'bad_response' })
  })

  it.each([
    ['host_refused: path /x is not allowed', 'refused'],
    ['timeout: no answer within 20 s', 'timeout'],
    ['network: answer is too large', 'unavailable'],
    ['something without a colon', 'unavailable'],
    [' timeout : odd spacing', 'timeout'],
  ])('keeps the back-end text %j as the message of a %s failure', async (text, code) => {
    expect(await failureOf(failing(new CommandError('archive_get', text)))).toMatchObject({ code, message: text })
  })

  it('passes an ArchiveError from the transport unchanged and reads a thrown text', async () => {
    const own = new ArchiveError('rate_limited', 'slow')
    expect(await failureOf(failing(own))).toBe(own)
    expect(await failureOf(failing('timeout: late'))).toMatchObject({ code: 'timeout', message: 'timeout: late' })
  })
})

describe('archiveErrorKey', () => {
  it('names the code of an ArchiveError and "unavailable" for anything else', () => {
    expect(archiveErrorKey(new ArchiveError('timeout', 'x'))).toBe('archive.errors.timeout')
    expect(archiveErrorKey(new Error('boom'))).toBe('archive.errors.unavailable')
    expect(archiveErrorKey('boom')).toBe('archive.errors.unavailable')
  })
})
