// What the hub's answer to a push does to the change rows of each command.
import { ownValue } from '@/shell/lib/ownValue'
import type { Statement } from '@/tree/sql'
import type { PushResult } from './transport/syncWire'
import { SyncError } from './SyncError'
import { nextSyncState, type SyncEvent } from './syncStates'

const rejectionEvents: Readonly<Record<string, SyncEvent>> = {
  rights: 'reject_rights',
  conflict: 'conflict',
  invalid: 'conflict',
}

// A refused row is moved as if still pending (its way back through `rights_back`),
// so refused again it stays refused, and accepted it is sent.
const updateSql = "UPDATE changes SET sync_state = ?, hub_seq = ? WHERE command_id = ? AND sync_state IN ('pending', 'rejected_rights')"

function acceptedSeq(result: PushResult): number {
  const seq = result.hubSeq
  // A sent row without its hub number could never be matched when it comes back in a pull.
  if (typeof seq !== 'number' || !Number.isSafeInteger(seq) || seq < 0) {
    throw new SyncError('server', `hub accepted ${String(result.commandId)} without a sequence number`)
  }
  return seq
}

/** One update per result; a command without a result stays waiting. */
export function pushResultStatements(results: readonly PushResult[]): Statement[] {
  return results.map((result) => {
    if (typeof result.commandId !== 'string') throw new SyncError('server', 'hub answered a push result without a command id')
    if (result.status === 'accepted') {
      return { sql: updateSql, params: [nextSyncState('pending', 'accept'), acceptedSeq(result), result.commandId] }
    }
    // A refusal for a reason this version does not know goes to review, as a refused
    // command does: kept pending, it would be sent and refused again every cycle.
    const event = ownValue(rejectionEvents, String(result.reason)) ?? 'conflict'
    return { sql: updateSql, params: [nextSyncState('pending', event), null, result.commandId] }
  })
}
