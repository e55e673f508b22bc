// Points the front end's channel module at the test run's back end.
import { inject } from 'vitest'
import { serveTransport, setTransport } from '@/shell/platform/channel'
import { loopbackFetch } from './loopbackFetch'

export function useBackend(): { home: string; pid: number } {
  const backend = inject('backend')
  // Calls from Node carry no Origin header; the back end checks Host and the token.
  setTransport(serveTransport({ base: backend.base, token: backend.token }, loopbackFetch as typeof fetch))
  return { home: backend.home, pid: backend.pid }
}
