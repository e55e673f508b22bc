// The one road from the page to the back end: named commands with JSON arguments,
// plugin commands, progress channels and file addresses. The transport is picked by
// itself: the desktop window injects its own bridge; anywhere else the page talks to
// serve mode over loopback HTTP with the per-run token.
import { base64Ascii, base64ToBytes, bytesToBase64 } from './base64'
import { nextTask } from '../lib/pacer'
import { blobBudget } from './blobBudget'
import { jsonBody } from './jsonBody'
import { textBody } from './textBody'

export type Json = null | boolean | number | string | Json[] | { [key: string]: Json }

/** A failed call; `message` is the back end's error text as it stands. */
export class CommandError extends Error {
  readonly command: string
  constructor(command: string, text: string) {
    super(text)
    this.name = 'CommandError'
    this.command = command
  }
  /** The text before the first colon, the kind word of back-end error texts. */
  get kind(): string {
    const at = this.message.indexOf(':')
    return at < 0 ? '' : this.message.slice(0, at)
  }
}

/** A progress channel handed to a command as an argument; messages arrive in order. */
export class Channel<T = Json> {
  private static next = 1
  readonly id = Channel.next++
  onmessage: (message: T) => void = () => {}
  toJSON(): Json {
    return { __channel__: this.id }
  }
}

/**
 * Bytes as an argument: the back end reads them as standard Base64 text. Serve mode
 * writes that text straight from the bytes into the call's body, so a file of tens of
 * megabytes is never a text the page must encode again to send.
 */
export class Base64Bytes {
  constructor(readonly bytes: Uint8Array) {}
}

/** What a call's arguments hold besides plain JSON: its progress channels, whether bytes are among them, and how many values they hold. */
interface HeldArguments {
  channels: Channel<any>[]
  bytes: boolean
  values: number
}

/**
 * The channels and bytes among the arguments, in one walk: arguments can hold a
 * million scalars (a large batch), so they are walked once per call and the scalars
 * are passed over without a call each.
 */
function heldIn(value: object, held: HeldArguments = { channels: [], bytes: false, values: 0 }): HeldArguments {
  if (value instanceof Channel) held.channels.push(value)
  else if (value instanceof Base64Bytes) held.bytes = true
  else {
    const items = Array.isArray(value) ? value : Object.values(value)
    held.values += items.length
    for (const item of items) if (item !== null && typeof item === 'object') heldIn(item, held)
  }
  return held
}

/** From this many values on, a call's JSON is written into its body a piece at a time (see `jsonBody`). */
const PIECEWISE_FROM_VALUES = 4096

/** Whether bytes are among the arguments: calls without (nearly all) are plain JSON. */
const holdsBytes = (args: Record<string, unknown>) => heldIn(args).bytes

/**
 * The arguments as JSON, bytes as their Base64 text. A replacer costs a call for every
 * value (a batch of 5,000 rows: 50 ms instead of 2), so only arguments with bytes get one.
 */
function argumentsText(args: Record<string, unknown>, bytes: boolean): string {
  if (!bytes) return JSON.stringify(args)
  return JSON.stringify(args, (_, value) => (value instanceof Base64Bytes ? bytesToBase64(value.bytes) : value))
}

/** A mark no argument text can hold by chance: where the bytes go into the body. */
function bytesMark(): string {
  const random = crypto.getRandomValues(new Uint8Array(16))
  return `\u0000bytes:${Array.from(random, (byte) => byte.toString(16).padStart(2, '0')).join('')}`
}

/** The pieces as one array of bytes. */
function joinedBytes(pieces: Uint8Array<ArrayBuffer>[], size: number): Uint8Array<ArrayBuffer> {
  const joined = new Uint8Array(size)
  let at = 0
  for (const piece of pieces) {
    joined.set(piece, at)
    at += piece.length
  }
  return joined
}

/**
 * The body of a serve-mode call: JSON text, or with bytes among the arguments the text
 * around their Base64, as a Blob while the Blob budget has room and as bytes past it.
 */
function serveBody(args: Record<string, unknown>, bytes: boolean, values: number): string | Blob | Uint8Array<ArrayBuffer> {
  if (!bytes) return values >= PIECEWISE_FROM_VALUES ? jsonBody(args) : JSON.stringify(args)
  const held: Uint8Array[] = []
  let mark = ''
  const text = JSON.stringify(args, (_, value) => {
    if (!(value instanceof Base64Bytes)) return value
    held.push(value.bytes)
    return (mark ||= bytesMark())
  })
  const between = text.split(JSON.stringify(mark))
  const encoder = new TextEncoder()
  const pieces = [encoder.encode(between[0])]
  held.forEach((piece, at) => pieces.push(encoder.encode('"'), base64Ascii(piece) as Uint8Array<ArrayBuffer>, encoder.encode(`"${between[at + 1]}`)))
  const size = pieces.reduce((sum, piece) => sum + piece.length, 0)
  return blobBudget.blob(pieces, size) ?? joinedBytes(pieces, size)
}

/** From this length on an answer's text is parsed in a task of its own. */
const OWN_TASK_FROM = 64 * 1024

let parsing: Promise<unknown> = Promise.resolve()

/**
 * The answer's JSON. Answers of a read in parts often arrive together, and parsed
 * back to back in one task they held the page for over a tenth of a second: a large
 * one waits for the parses before it and then for a task of its own.
 */
function parsedAnswer(text: string): Json | Promise<Json> {
  if (text.length < OWN_TASK_FROM) return JSON.parse(text) as Json
  const parsed = parsing.then(nextTask).then(() => JSON.parse(text) as Json)
  parsing = parsed.catch(() => undefined)
  return parsed
}

export interface Transport {
  /** `bytes` and `values`: whether bytes are among the arguments and how many values they hold, when the caller has walked them already. */
  call(command: string, args: Record<string, unknown>, channels: Channel<any>[], bytes?: boolean, values?: number): Promise<ArrayBuffer | Json>
  /** A call with bytes sent as they are beside its arguments; absent where the transport carries text only. */
  callWithBytes?(command: string, args: Record<string, unknown>, bytes: Uint8Array): Promise<ArrayBuffer | Json>
  assetUrl(path: string): string
}

interface ServeEndpoint {
  base: string
  token: string
}

const TOKEN_KEY = 'verdalin.serve-token'

function serveEndpointFromPage(): ServeEndpoint | null {
  if (typeof window === 'undefined' || !window.location) return null
  const url = new URL(window.location.href)
  let token = url.searchParams.get('token')
  try {
    if (token) sessionStorage.setItem(TOKEN_KEY, token)
    else token = sessionStorage.getItem(TOKEN_KEY)
  } catch {
    // storage can be unavailable; the token from the address still works for this page
  }
  if (!token) return null
  return { base: url.origin, token }
}

/** From this length on a call's text goes out as a Blob (within the Blob budget); below it, as text. */
const BLOB_BODY_FROM = 64 * 1024

/**
 * The page's fetch. Chromium uploads a large text body several times slower than the
 * same bytes in a Blob (a 418 KB batch: 120–175 ms as text, 40–55 ms as a Blob; as an
 * ArrayBuffer as slow as text), while small calls are quicker as text.
 */
export const pageFetch: typeof fetch = (input, init) => {
  const body = init?.body
  if (typeof body === 'string' && body.length >= BLOB_BODY_FROM) return fetch(input, { ...init, body: textBody(body) })
  return fetch(input, init)
}

/**
 * Serve mode: POST /ipc/{command} with the bearer token; progress arrives as NDJSON lines.
 * `send` is the page's fetch; tests in Node pass a lighter one for loopback, which gets
 * every body without bytes as text, as a test's page (jsdom) makes Blobs of its own kind.
 */
export function serveTransport(endpoint: ServeEndpoint, send: typeof fetch = pageFetch): Transport {
  const piecewise = send === pageFetch
  return {
    async call(command, args, channels, bytes, values) {
      const held = bytes === undefined || values === undefined ? heldIn(args) : { bytes, values }
      const headers: Record<string, string> = {
        Authorization: `Bearer ${endpoint.token}`,
        'Content-Type': 'application/json',
      }
      if (channels.length > 0) headers.Accept = 'application/x-ndjson'
      const response = await send(`${endpoint.base}/ipc/${encodeURIComponent(command)}`, {
        method: 'POST',
        headers,
        body: serveBody(args, held.bytes, piecewise ? held.values : 0),
      })
      return serveAnswer(command, response, channels)
    },
    async callWithBytes(command, args, bytes) {
      // The arguments go in the address, so the body is the bytes alone.
      const response = await send(`${endpoint.base}/ipc/${encodeURIComponent(command)}?arguments=${encodeURIComponent(JSON.stringify(args))}`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${endpoint.token}`, 'Content-Type': 'application/octet-stream' },
        body: blobBudget.blob([bytes as Uint8Array<ArrayBuffer>], bytes.length) ?? (bytes as Uint8Array<ArrayBuffer>),
      })
      return serveAnswer(command, response, [])
    },
    assetUrl(path) {
      return `${endpoint.base}/asset?path=${encodeURIComponent(path)}&token=${encodeURIComponent(endpoint.token)}`
    },
  }
}

async function serveAnswer(command: string, response: Response, channels: Channel<any>[]): Promise<ArrayBuffer | Json> {
  const type = response.headers.get('Content-Type') ?? ''
  if (type.startsWith('application/x-ndjson')) return readStream(command, response, channels)
  if (response.status === 200 && type.startsWith('application/octet-stream')) return response.arrayBuffer()
  const text = await response.text()
  let value: Json
  try {
    value = await parsedAnswer(text)
  } catch {
    value = text
  }
  if (response.status !== 200) throw new CommandError(command, typeof value === 'string' ? value : text)
  return value
}

async function readStream(command: string, response: Response, channels: Channel<any>[]): Promise<Json> {
  const reader = response.body!.getReader()
  const decoder = new TextDecoder()
  let buffer = ''
  for (;;) {
    const { done, value } = await reader.read()
    if (value) buffer += decoder.decode(value, { stream: true })
    let newline: number
    while ((newline = buffer.indexOf('\n')) >= 0) {
      const line = buffer.slice(0, newline).trim()
      buffer = buffer.slice(newline + 1)
      if (!line) continue
      const record = JSON.parse(line) as { channel?: number; message?: Json; ok?: Json; error?: string }
      if (record.channel !== undefined) channels.find((c) => c.id === record.channel)?.onmessage(record.message ?? null)
      else if (record.error !== undefined) throw new CommandError(command, record.error)
      else return record.ok ?? null
    }
    if (done) throw new CommandError(command, 'network: the answer ended early')
  }
}

/**
 * The window's answer envelope: the answer as JSON text in `body` ("json"), as Base64
 * in `body` ("bytes"), or, for JSON the back end wrote itself, as the value `value`
 * ("value"), read with the envelope in one parse.
 */
interface WindowAnswer {
  ok: boolean
  type: string
  body?: string
  value?: Json
}

interface WindowBridge {
  call(command: string, body: string, channels: number[]): Promise<WindowAnswer>
  onChannel(handler: (channel: number, message: Json) => void): void
  assetBase: string
}

declare global {
  interface Window {
    __VERDALIN_BRIDGE__?: WindowBridge
  }
}

/** The desktop window: calls travel over the window's own bridge, answers as text or Base64. */
export function windowTransport(bridge: WindowBridge): Transport {
  const live = new Map<number, Channel<any>>()
  bridge.onChannel((id, message) => live.get(id)?.onmessage(message))
  return {
    async call(command, args, channels, bytes = holdsBytes(args)) {
      channels.forEach((c) => live.set(c.id, c))
      try {
        const answer = await bridge.call(command, argumentsText(args, bytes), channels.map((c) => c.id))
        if (!answer.ok) throw new CommandError(command, answer.body ?? '')
        if (answer.type === 'value') return answer.value ?? null
        if (answer.type === 'bytes') return base64ToBytes(answer.body ?? '').buffer as ArrayBuffer
        return await parsedAnswer(answer.body ?? 'null')
      } finally {
        channels.forEach((c) => live.delete(c.id))
      }
    },
    assetUrl(path) {
      return `${bridge.assetBase}${encodeURIComponent(path)}`
    },
  }
}

let transport: Transport | null = null

/** Tests and the test host set the transport themselves; the page finds its own. */
export function setTransport(next: Transport | null): void {
  transport = next
}

function currentTransport(): Transport {
  if (transport) return transport
  if (typeof window !== 'undefined' && window.__VERDALIN_BRIDGE__) transport = windowTransport(window.__VERDALIN_BRIDGE__)
  else {
    const endpoint = serveEndpointFromPage()
    if (!endpoint) throw new CommandError('', 'network: no connection to the back end')
    transport = serveTransport(endpoint)
  }
  return transport
}

/** Calls one of the back end's commands; rejects with a `CommandError` carrying the back end's text. */
export async function invoke<T = Json>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const held = heldIn(args)
  return (await currentTransport().call(command, args, held.channels, held.bytes, held.values)) as T
}

/**
 * Calls a command with bytes as they are beside its arguments: serve mode sends them as
 * the body, without the Base64 text a third larger and its encoding; the window's bridge
 * carries text only, so there they go as Base64 under `key`, where the command reads them too.
 */
export async function invokeWithBytes<T = Json>(command: string, args: Record<string, Json>, key: string, bytes: Uint8Array): Promise<T> {
  const current = currentTransport()
  if (current.callWithBytes) return (await current.callWithBytes(command, args, bytes)) as T
  return (await current.call(command, { ...args, [key]: new Base64Bytes(bytes) }, [], true)) as T
}

/** Calls a command that answers raw bytes. */
export async function invokeBytes(command: string, args: Record<string, unknown> = {}): Promise<Uint8Array> {
  const answer = await currentTransport().call(command, args, [])
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer)
  throw new CommandError(command, 'bad_response: expected bytes')
}

/** Calls a plugin command, such as `invokePlugin('log', 'log', {...})`. */
export function invokePlugin<T = Json>(plugin: string, command: string, args: Record<string, unknown> = {}): Promise<T> {
  return invoke<T>(`plugin:${plugin}|${command}`, args)
}

/** The address under which the page may load a local file (media of an open tree). */
export function assetUrl(path: string): string {
  return currentTransport().assetUrl(path)
}
