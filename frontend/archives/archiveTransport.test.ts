import { afterEach, describe, expect, it } from 'vitest'
import { CommandError, setTransport } from '@/shell/platform/channel'
import { searchArchive } from './searchArchive'
import { archiveTransport } from './archiveTransport'

afterEach(() => setTransport(null))

describe('the archive road to the back end', () => {
  it('calls archive_get with the path and the query pairs, and reads the answer', async () => {
    const calls: unknown[] = []
    setTransport({
      async call(command, args) {
        calls.push([command, args])
        return { status: 200, body: '{"response": {"number_found": 0, "docs": []}}', cached: true }
      },
      assetUrl: (path) => path,
    })
    expect(await searchArchive(archiveTransport, { name: 'Jan', yearFrom: 1850, yearTo: null })).toEqual({ total: 0, records: [] })
    expect(calls).toEqual([
      [
        'archive_get',
        {
          request: {
            path: '/1.1/records/search.json',
            query: [
              ['name', 'Jan 1850'],
              ['number_show', '20'],
              ['start', '0'],
              ['lang', 'nl'],
            ],
          },
        },
      ],
    ])
  })

  it('turns the back end refusing a path into the code "refused" with its text', async () => {
    setTransport({
      async call(command) {
        throw new CommandError(command, 'host_refused: path /1.1/records/search.json/ is not allowed')
      },
      assetUrl: (path) => path,
    })
    await expect(searchArchive(archiveTransport, { name: 'Jan', yearFrom: null, yearTo: null })).rejects.toMatchObject({
      name: 'ArchiveError',
      code: 'refused',
      message: 'host_refused: path /1.1/records/search.json/ is not allowed',
    })
  })
})
