// Points the front end's channel module at the test run's back end.
import { inject } from 'vitest'
import { serveTransport, setTransport } from '@/shell/platform/channel'

export function useBackend(): { home: string } {
  const backend = inject('backend')
  // Node's fetch sends no Origin header; the back end checks Host and the token.
  setTransport(serveTransport({ base: backend.base, token: backend.token }))
  return { home: backend.home }
}
