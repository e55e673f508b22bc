// Points the front end's channel module at the test run's back end.
import { inject } from 'vitest'
import { serveTransport, setTransport } from '@/shell/platform/channel'
import { loopbackFetch } from './loopbackFetch'

export function useBackend(): { home: string } {
  const backend = inject('backend')
  // Calls from Node carry no Origin header; the back end checks Host and the token.
  // The serve transport calls the global fetch, here the lighter one for loopback.
  globalThis.fetch = loopbackFetch
  setTransport(serveTransport({ base: backend.base, token: backend.token }))
  return { home: backend.home }
}
