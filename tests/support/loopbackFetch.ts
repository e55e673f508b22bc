// A fetch for the tests' calls to serve mode. Node's built-in fetch spends about a
// millisecond of processor time on each call, more than the back end spends on a
// small query, where a browser's fetch costs next to nothing. This one sends the
// request through node:http over kept-alive connections and answers with the same
// Response objects, streamed bodies included.
import http from 'node:http'
import { Readable } from 'node:stream'

const agent = new http.Agent({ keepAlive: true })

// Statuses whose answers never carry a body.
const bodiless = new Set([204, 205, 304])

function answerOf(response: http.IncomingMessage): Response {
  const headers = new Headers()
  const raw = response.rawHeaders
  for (let i = 0; i < raw.length; i += 2) headers.append(raw[i], raw[i + 1])
  const status = response.statusCode ?? 0
  const body = bodiless.has(status) ? null : (Readable.toWeb(response) as ReadableStream<Uint8Array>)
  if (body === null) response.resume()
  return new Response(body, { status, statusText: response.statusMessage, headers })
}

export async function loopbackFetch(input: string | URL | Request, init: RequestInit = {}): Promise<Response> {
  if (input instanceof Request || (init.body != null && typeof init.body !== 'string' && !(init.body instanceof Blob) && !(init.body instanceof Uint8Array))) {
    throw new TypeError('loopbackFetch takes an address and a text, Blob or byte array body')
  }
  const headers = Object.fromEntries(new Headers(init.headers))
  // A byte array is what the channel sends once its Blob budget is spent.
  const body = init.body instanceof Blob ? Buffer.from(await init.body.arrayBuffer()) : init.body instanceof Uint8Array ? Buffer.from(init.body.buffer, init.body.byteOffset, init.body.byteLength) : (init.body ?? undefined)
  if (body !== undefined) headers['content-length'] = String(Buffer.byteLength(body))
  const send = () =>
    new Promise<Response>((resolve, reject) => {
      const request = http.request(input, { agent, method: init.method ?? 'GET', headers }, (response) => resolve(answerOf(response)))
      request.on('error', (error: NodeJS.ErrnoException) => {
        // The server closes a kept-alive connection after a few idle seconds; a test
        // busy for longer may write its next request into that closed connection
        // before it has seen the close. Nothing reached the server then, so send again;
        // after reads in parallel several kept connections may be stale, each tried once.
        if (request.reusedSocket && staleSocketErrors.has(error.code ?? '')) resolve(send())
        else reject(error)
      })
      request.end(body)
    })
  return send()
}

const staleSocketErrors = new Set(['ECONNRESET', 'EPIPE'])
