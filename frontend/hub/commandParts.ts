// A command too large for one request travels in parts; each part is the whole
// command carrying only some of its rows.
import { sizedRuns } from '@/shell/lib/sizedRuns'
import type { HubCommand, HubCommandRow } from './HubCommand'
import { jsonByteSize } from './wireSize'

export const partBytes = 4 * 1024 * 1024

/** Consecutive runs of rows of at most `limit` bytes; a row is never cut, so a larger one goes alone. */
export function splitCommandRows(command: HubCommand, limit: number = partBytes): HubCommandRow[][] {
  return sizedRuns(command.rows, jsonByteSize, limit)
}
