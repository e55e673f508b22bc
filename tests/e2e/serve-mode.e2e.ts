// Serve mode from the outside: what a browser, or anything else on this machine, can reach.
import { createHash } from 'node:crypto'
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs'
import { request } from 'node:http'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { startBackend, type RunningBackend } from '../support/backend'
import { launchChromium } from '../support/browser'

let backend: RunningBackend

beforeAll(async () => {
  backend = await startBackend()
})

afterAll(async () => {
  await backend?.stop()
})

/** A raw request, so Host and Origin can be set as a foreign page would. */
function rawRequest(
  path: string,
  options: { method?: string; headers?: Record<string, string>; body?: string; host?: string } = {},
): Promise<{ status: number; body: string; headers: Record<string, string | string[] | undefined> }> {
  const url = new URL(backend.base)
  return new Promise((resolve, reject) => {
    const req = request(
      { host: options.host ?? url.hostname, port: url.port, path, method: options.method ?? 'GET', headers: options.headers },
      (res) => {
        let body = ''
        res.setEncoding('utf8')
        res.on('data', (chunk) => (body += chunk))
        res.on('end', () => resolve({ status: res.statusCode ?? 0, body, headers: res.headers }))
      },
    )
    req.on('error', reject)
    req.end(options.body)
  })
}

function ipc(command: string, args: unknown, headers: Record<string, string> = {}) {
  return rawRequest(`/ipc/${command}`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${backend.token}`, 'Content-Type': 'application/json', ...headers },
    body: JSON.stringify(args),
  })
}

describe('the call channel', () => {
  it('answers errors as 400 with the text as a JSON string', async () => {
    const missing = await ipc('open_tree', {})
    expect(missing.status).toBe(400)
    expect(JSON.parse(missing.body)).toBe(
      'invalid args `path` for command `open_tree`: command open_tree missing required key path',
    )
    expect(JSON.parse((await ipc('Query', {})).body)).toBe('Command Query not found')
    expect(JSON.parse((await ipc('prune_backups', { treePath: '/t', prefix: 'p', keep: -1 })).body)).toContain(
      'invalid args `keep` for command `prune_backups`',
    )
  })

  it('answers successes as 200 JSON, and take_crash once', async () => {
    const answer = await ipc('map_downloads', {})
    expect(answer.status).toBe(200)
    expect(answer.headers['content-type']).toContain('application/json')
    expect(JSON.parse(answer.body)).toEqual([])
    expect(JSON.parse((await ipc('take_crash', {})).body)).toBeNull()
  })

  it('streams a call with a progress channel as NDJSON ending in its answer', async () => {
    const streamed = await ipc(
      'install_update',
      { channel: 'stable', onProgress: { __channel__: 7 } },
      { Accept: 'application/x-ndjson' },
    )
    expect(streamed.status).toBe(200)
    expect(streamed.headers['content-type']).toContain('application/x-ndjson')
    const lines = streamed.body.trim().split('\n').map((line) => JSON.parse(line))
    expect(lines.at(-1)).toEqual({ error: expect.any(String) })  // this build holds no update key

    const withoutStream = await ipc('install_update', { channel: 'stable', onProgress: { __channel__: 7 } })
    expect(JSON.parse(withoutStream.body)).toMatch(/^invalid args `onProgress` for command `install_update`: /)
  })

  it.each([
    ['no token', {}],
    ['a wrong token', { Authorization: 'Bearer 0000' }],
  ])('refuses a call with %s before any dispatch', async (_, headers) => {
    const answer = await rawRequest('/ipc/recent_log', { method: 'POST', headers, body: '{"lines":1}' })
    expect(answer.status).toBe(403)
  })

  it('refuses a foreign Origin and a foreign Host even with the token', async () => {
    expect((await ipc('recent_log', { lines: 1 }, { Origin: 'http://evil.example' })).status).toBe(403)
    expect((await ipc('recent_log', { lines: 1 }, { Host: 'evil.example' })).status).toBe(403)
    expect((await rawRequest('/', { headers: { Host: `rebound.example:${new URL(backend.base).port}` } })).status).toBe(403)
  })

  it('listens on 127.0.0.1 only', async () => {
    expect(backend.base).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/)
    await expect(rawRequest('/', { host: '::1' })).rejects.toThrow()
  })
})

describe('the embedded front end', () => {
  it('serves the page with a policy that admits exactly the built scripts', async () => {
    const page = await rawRequest('/')
    expect(page.status).toBe(200)
    expect(page.body).toContain('<div id="app"></div>')
    const policy = String(page.headers['content-security-policy'])
    const scriptSrc = policy.split('; ').find((directive) => directive.startsWith('script-src '))!
    const assets = join('dist', 'assets')
    const expected = readdirSync(assets)
      .filter((name) => name.endsWith('.js') || name.endsWith('.mjs'))
      .map((name) => `'sha256-${createHash('sha256').update(readFileSync(join(assets, name))).digest('base64')}'`)
      .sort()
    expect(scriptSrc).toBe(["script-src 'self'", ...expected].join(' '))
    expect(policy.split('; ')).toHaveLength(11)
    // Files come from this origin's /asset, so a framed PDF must be allowed too.
    expect(policy).toContain("frame-src 'self' asset: http://asset.localhost")
    // The address holds the token: no other page may frame it, and it reaches neither a cache nor another site.
    expect(policy.split('; ')).toContain("frame-ancestors 'none'")
    expect(page.headers['referrer-policy']).toBe('no-referrer')
    expect(page.headers['cache-control']).toBe('no-store')
  })

  it('falls back to the pop-out page and to the application page', async () => {
    expect((await rawRequest('/popout')).body).not.toContain('<div id="app">')
    const deep = await rawRequest('/some/deep/path')
    expect(deep.status).toBe(200)
    expect(deep.body).toContain('<div id="app"></div>')
  })

  it('boots in Chromium through the channel with no policy violation', async () => {
    const browser = await launchChromium()
    try {
      const page = await browser.newPage()
      const violations: string[] = []
      page.on('console', (message) => {
        if (message.type() === 'error') violations.push(message.text())
      })
      await page.goto(backend.url)
      await expect.poll(async () => (await ipc('recent_log', { lines: 50 })).body, { timeout: 15_000 }).toContain(
        'page booted',
      )
      expect(violations.filter((text) => text.includes('Content Security Policy'))).toEqual([])
    } finally {
      await browser.close()
    }
  })
})

describe('files handed out at /asset', () => {
  // A 1 by 1 PNG.
  const png = Buffer.from(
    'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
    'base64',
  )
  const svg =
    '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">' +
    "<script>console.log('svg script ran'); fetch('/ipc/recent_log')</script></svg>"

  function assetPath(name: string): string {
    const folder = join(backend.home, 'Documents', 'media')
    mkdirSync(folder, { recursive: true })
    return join(folder, name)
  }

  function assetAddress(path: string): string {
    return `${backend.base}/asset?path=${encodeURIComponent(path)}&token=${backend.token}`
  }

  it('sends documents sandboxed, and PDFs as they are for the browser viewer', async () => {
    const drawing = assetPath('drawing.svg')
    writeFileSync(drawing, svg)
    const scan = assetPath('scan.pdf')
    writeFileSync(scan, '%PDF-1.4\n%%EOF\n')
    const url = new URL(assetAddress(drawing))
    const answer = await rawRequest(url.pathname + url.search)
    expect(answer.status).toBe(200)
    expect(String(answer.headers['content-security-policy'])).toMatch(/^sandbox; default-src 'none'/)
    expect(answer.headers['x-content-type-options']).toBe('nosniff')
    const pdf = new URL(assetAddress(scan))
    const pdfAnswer = await rawRequest(pdf.pathname + pdf.search)
    expect(pdfAnswer.status).toBe(200)
    expect(pdfAnswer.headers['content-type']).toBe('application/pdf')
    expect(pdfAnswer.headers['content-security-policy']).toBeUndefined()
    for (const sent of [answer, pdfAnswer]) expect(sent.headers['referrer-policy']).toBe('no-referrer')
  })

  it('runs no script of an SVG opened from there, and still shows images in the page', async () => {
    const drawing = assetPath('scripted.svg')
    writeFileSync(drawing, svg)
    const photo = assetPath('photo.png')
    writeFileSync(photo, png)
    const browser = await launchChromium()
    try {
      const page = await browser.newPage()
      const messages: string[] = []
      const calls: string[] = []
      page.on('console', (message) => messages.push(message.text()))
      page.on('request', (sent) => {
        if (sent.url().includes('/ipc/')) calls.push(sent.url())
      })
      const opened = await page.goto(assetAddress(drawing))
      expect(opened?.status()).toBe(200)
      await page.waitForTimeout(500)
      expect(messages.filter((text) => text.includes('svg script ran'))).toEqual([])
      expect(calls).toEqual([])

      await page.goto(backend.url)
      const width = await page.evaluate(async (src) => {
        const image = new Image()
        image.src = src
        await image.decode()
        return image.naturalWidth
      }, assetAddress(photo))
      expect(width).toBe(1)
    } finally {
      await browser.close()
    }
  })
})
