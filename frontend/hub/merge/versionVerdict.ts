// Whether this program and a hub speak the same protocol and row shapes, and if
// not, which of the two must be updated.
import { hubProtocol, hubSchemaVersion } from '../transport/protocol'
import { SyncError } from '../SyncError'

export interface VersionVerdict {
  update: 'app' | 'hub'
  hubVersion: string | null
}

export interface HubVersionAnswer {
  protocol?: unknown
  schemaVersion?: unknown
  hubVersion?: unknown
}

const numberOrNull = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : null)

/** Null when both sides match; a hub that is newer asks for an update of this program, any other difference for one of the hub. */
export function versionVerdict(answer: HubVersionAnswer): VersionVerdict | null {
  const protocol = numberOrNull(answer.protocol)
  const schemaVersion = numberOrNull(answer.schemaVersion)
  if (protocol === hubProtocol && schemaVersion === hubSchemaVersion) return null
  const hubIsNewer = protocol !== null && (protocol > hubProtocol || (protocol === hubProtocol && schemaVersion !== null && schemaVersion > hubSchemaVersion))
  return { update: hubIsNewer ? 'app' : 'hub', hubVersion: typeof answer.hubVersion === 'string' ? answer.hubVersion : null }
}

/** An answer in another protocol or schema stops what was being done; what was written before stays. */
export function checkVersion(answer: HubVersionAnswer): void {
  if (versionVerdict(answer) === null) return
  throw new SyncError('version', 'protocol or schema differ', {
    protocol: answer.protocol ?? null,
    schemaVersion: answer.schemaVersion ?? null,
    hubVersion: typeof answer.hubVersion === 'string' ? answer.hubVersion : '',
  })
}
