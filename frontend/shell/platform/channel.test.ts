import { afterEach, describe, expect, it, vi } from 'vitest'
import { Base64Bytes, Channel, invoke, invokeWithBytes, serveTransport, setTransport, windowTransport, type Transport } from './channel'

/** A serve transport whose fetch keeps the body it was given and answers `null`. */
function capturingTransport() {
  const bodies: (string | Blob)[] = []
  const transport = serveTransport({ base: 'http://127.0.0.1:1', token: 't' }, async (_, init) => {
    bodies.push(init?.body as string | Blob)
    return new Response('null', { status: 200, headers: { 'Content-Type': 'application/json' } })
  })
  return { transport, bodies }
}

const bodyText = async (body: string | Blob) => (typeof body === 'string' ? body : await body.text())
const base64 = (bytes: Uint8Array) => Buffer.from(bytes).toString('base64')

const file = Uint8Array.from({ length: 1000 }, (_, at) => (at * 7) & 255)

const batch = { stream: 's', statements: [{ sql: 'INSERT INTO t VALUES (?, ?, ?)', rows: Array.from({ length: 5000 }, (_, at) => [`id-${at}`, at, null]) }] }

/** Arguments of every kind a call carries, with the JSON the back end must read from them. */
const argumentCases: [string, Record<string, unknown>, unknown][] = [
  ['plain arguments', { path: '/a', n: 1 }, { path: '/a', n: 1 }],
  ['bytes', { path: '/a', data: new Base64Bytes(file) }, { path: '/a', data: base64(file) }],
  [
    'bytes twice, beside texts that look like the place holders',
    { a: new Base64Bytes(file.subarray(0, 5)), text: '\u0000bytes:00', list: ['"\u0000', new Base64Bytes(new Uint8Array())] },
    { a: base64(file.subarray(0, 5)), text: '\u0000bytes:00', list: ['"\u0000', ''] },
  ],
  ['a large batch of rows', batch, batch],
]

describe('the arguments of a serve-mode call', () => {
  it.each(argumentCases)('sends %s as the JSON the back end reads', async (_, args, expected) => {
    const { transport, bodies } = capturingTransport()
    await transport.call('write_file', args, [])
    expect(JSON.parse(await bodyText(bodies[0]))).toEqual(expected)
  })

  it.each([
    ['a call of many values, written a piece at a time', batch, 'Blob'],
    ['a call of a few values', { statements: [{ sql: 'INSERT INTO t VALUES (?)', rows: [[1], [2]] }] }, 'string'],
    // The list and its key are 4,096 values; one fewer is still one text, a short one.
    ['a call of exactly as many values as are written in pieces', { list: Array.from({ length: 4095 }, (_, at) => at) }, 'Blob'],
    ['a call of one value fewer', { list: Array.from({ length: 4094 }, (_, at) => at) }, 'string'],
  ])('sends, through the page\'s fetch, %s as a %s', async (_, args, kind) => {
    const bodies: unknown[] = []
    vi.stubGlobal('fetch', async (_: unknown, init?: RequestInit) => {
      bodies.push(init?.body)
      return new Response('null', { status: 200, headers: { 'Content-Type': 'application/json' } })
    })
    try {
      await serveTransport({ base: 'http://127.0.0.1:1', token: 't' }).call('execute_batch', args, [])
    } finally {
      vi.unstubAllGlobals()
    }
    expect(bodies[0] instanceof Blob ? 'Blob' : typeof bodies[0]).toBe(kind)
    expect(JSON.parse(await bodyText(bodies[0] as string | Blob))).toEqual(args)
  })

  it('sends bytes in a body of bytes, not as a text the page would encode again', async () => {
    const { transport, bodies } = capturingTransport()
    await transport.call('write_file', { path: '/a', data: new Base64Bytes(file) }, [])
    expect(bodies[0]).toBeInstanceOf(Blob)
  })
})

describe('the arguments of a window call', () => {
  it.each(argumentCases)('sends %s as the JSON the back end reads', async (_, args, expected) => {
    const bodies: string[] = []
    const transport = windowTransport({
      call: async (_, body) => (bodies.push(body), { ok: true, type: 'json', body: 'null' }),
      onChannel: () => {},
      assetBase: '',
    })
    await transport.call('write_file', args, [])
    expect(JSON.parse(bodies[0])).toEqual(expected)
  })
})

describe('bytes beside the arguments', () => {
  afterEach(() => setTransport(null))

  it('go as the whole body in serve mode, the arguments in the address', async () => {
    const sent: { url: string; init: RequestInit }[] = []
    setTransport(
      serveTransport({ base: 'http://127.0.0.1:1', token: 't' }, async (url, init) => {
        sent.push({ url: String(url), init: init! })
        return new Response('7', { status: 200, headers: { 'Content-Type': 'application/json' } })
      }),
    )
    const args = { stream: 'a&b=c ü', offset: 12 }
    expect(await invokeWithBytes('write_file_stream', args, 'data', file)).toBe(7)
    const url = new URL(sent[0].url)
    expect([url.pathname, JSON.parse(url.searchParams.get('arguments')!)]).toEqual(['/ipc/write_file_stream', args])
    expect((sent[0].init.headers as Record<string, string>)['Content-Type']).toBe('application/octet-stream')
    const body = sent[0].init.body as Blob | Uint8Array
    expect(new Uint8Array(body instanceof Blob ? await body.arrayBuffer() : body)).toEqual(file)
  })

  it('fail with the back end\'s text in serve mode', async () => {
    setTransport(serveTransport({ base: 'http://127.0.0.1:1', token: 't' }, async () => new Response('"file stream: unknown stream s"', { status: 400 })))
    await expect(invokeWithBytes('write_file_stream', { stream: 's' }, 'data', file)).rejects.toThrow('file stream: unknown stream s')
  })

  it('go as Base64 under their key through the window', async () => {
    const bodies: string[] = []
    setTransport(windowTransport({ call: async (_, body) => (bodies.push(body), { ok: true, type: 'json', body: 'null' }), onChannel: () => {}, assetBase: '' }))
    await invokeWithBytes('write_file_stream', { stream: 's', offset: 0 }, 'data', file)
    expect(JSON.parse(bodies[0])).toEqual({ stream: 's', offset: 0, data: base64(file) })
  })
})

describe('what a call hands its transport', () => {
  afterEach(() => setTransport(null))

  const progress = new Channel()
  // Values: the members and elements of every object and list walked, a channel's and bytes' own not among them.
  const cases: [string, Record<string, unknown>, Channel[], boolean, number][] = [
    ['plain arguments', { path: '/a', rows: [[1, 'a', null]] }, [], false, 6],
    ['a channel deep in the arguments', { job: { steps: [{ onProgress: progress }] } }, [progress], false, 4],
    ['bytes deep in the arguments', { files: [{ data: new Base64Bytes(file) }] }, [], true, 3],
    ['a channel after bytes', { data: new Base64Bytes(file), then: [progress] }, [progress], true, 3],
    ['bytes after a channel', { onProgress: progress, then: { data: new Base64Bytes(file) } }, [progress], true, 3],
  ]

  it.each(cases)('%s', async (_, args, channels, bytes, values) => {
    const calls: Parameters<Transport['call']>[] = []
    setTransport({ call: async (...call) => (calls.push(call), null), assetUrl: (path) => path })
    await invoke('run', args)
    expect(calls).toEqual([['run', args, channels, bytes, values]])
  })
})

describe('the answers of calls', () => {
  const large = Array.from({ length: 20_000 }, (_, at) => at)
  const small = [1, 2, 3]

  /** Answers `bodies` at once from the window's bridge and notes the task each parse of them ran in. */
  async function parseTasks(bodies: unknown[]) {
    let task = 0
    let ticking = true
    const tick = () => {
      task++
      if (ticking) setImmediate(tick)
    }
    tick()
    const parse = JSON.parse
    const tasks: number[] = []
    const spy = vi.spyOn(JSON, 'parse').mockImplementation((text: string) => (tasks.push(task), parse(text)))
    const transport = windowTransport({ call: async (_, body) => ({ ok: true, type: 'json', body }), onChannel: () => {}, assetBase: '' })
    try {
      // The bridge hands each call's argument back as its answer.
      const answers = await Promise.all(bodies.map((body) => transport.call('query_rows', body as Record<string, unknown>, [])))
      return { answers, tasks }
    } finally {
      spy.mockRestore()
      ticking = false
    }
  }

  it('parses large answers that arrive together one per task, each to its own call', async () => {
    const bodies = [{ rows: large }, { rows: large.slice(1) }, { rows: large.slice(2) }]
    const { answers, tasks } = await parseTasks(bodies)
    expect(answers).toEqual(bodies)
    expect(new Set(tasks).size).toBe(bodies.length)
  })

  it('parses small answers at once', async () => {
    const bodies = [{ rows: small }, { rows: small.slice(1) }]
    const { answers, tasks } = await parseTasks(bodies)
    expect(answers).toEqual(bodies)
    expect(new Set(tasks).size).toBe(1)
  })
})
