// A feedback endpoint on loopback for the browser flows: it records what every request
// carried and answers by the last segment of its path ("refuse" 500, "elsewhere" a 307
// to another origin); status queries answer "received" for each id asked.
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'

export interface SeenRequest {
  method: string
  path: string
  apiKey: string | undefined
  body: string
}

export interface StandInFeedback {
  url: string
  seen: SeenRequest[]
  redirectTo: string
  close(): Promise<void>
}

export async function startStandInFeedback(): Promise<StandInFeedback> {
  const seen: SeenRequest[] = []
  const stand: StandInFeedback = { url: '', seen, redirectTo: '', close: async () => {} }
  const server = createServer((req: IncomingMessage, res: ServerResponse) => {
    const chunks: Buffer[] = []
    req.on('data', (chunk: Buffer) => chunks.push(chunk))
    req.on('end', () => {
      const path = req.url ?? ''
      seen.push({ method: req.method ?? '', path, apiKey: req.headers['x-api-key'] as string | undefined, body: Buffer.concat(chunks).toString() })
      const last = path.split('?')[0].split('/').pop()
      if (last === 'status') {
        const ids = new URL(path, 'http://x').searchParams.get('ids')?.split(',') ?? []
        res.writeHead(200, { 'content-type': 'application/json' }).end(JSON.stringify(Object.fromEntries(ids.map((id) => [id, 'received']))))
      } else if (last === 'refuse') {
        res.writeHead(500).end()
      } else if (last === 'elsewhere') {
        res.writeHead(307, { location: stand.redirectTo }).end()
      } else {
        res.writeHead(202).end()
      }
    })
  })
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve))
  stand.url = `http://127.0.0.1:${(server.address() as AddressInfo).port}`
  stand.close = () => new Promise((resolve) => server.close(() => resolve()))
  return stand
}
