import { afterEach, describe, expect, it } from 'vitest'
import { setTransport } from '@/shell/platform/channel'
import { openWebLink } from './openWebLink'

const calls: [string, Record<string, unknown>][] = []
setTransport({
  call: async (command, args) => {
    calls.push([command, args])
    return null
  },
  assetUrl: (path) => path,
})
afterEach(() => {
  calls.length = 0
})

describe('openWebLink', () => {
  it('hands an http or https address to the opener', async () => {
    await openWebLink(' https://www.delpher.nl/nl/kranten ')
    expect(calls).toEqual([['plugin:opener|open_url', { url: 'https://www.delpher.nl/nl/kranten' }]])
  })

  it.each(['file:///home/jan/.ssh/id_rsa', 'javascript:alert(1)', 'mailto:jan@example.org'])('never opens %s', async (url) => {
    await expect(openWebLink(url)).rejects.toThrow('a link must start with http:// or https://')
    expect(calls).toEqual([])
  })
})
