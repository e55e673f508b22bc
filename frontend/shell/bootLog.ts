import { invokePlugin } from './platform/channel'

const infoLevel = 3

/** One record once the page is mounted; the desktop smoke test waits for it. */
export function logPageBooted(): void {
  invokePlugin('log', 'log', { level: infoLevel, message: 'page booted', location: 'bootstrap', keyValues: {} }).catch(
    () => undefined,
  )
}
