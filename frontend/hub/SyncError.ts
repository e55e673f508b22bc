// A failed exchange with the hub, by kind, so callers can tell being offline from
// being refused.

export type SyncErrorKind = 'offline' | 'auth' | 'refused' | 'server' | 'not_found' | 'version' | 'revoked'

export interface HubVersionInfo {
  protocol: unknown
  schemaVersion: unknown
  hubVersion: unknown
}

export class SyncError extends Error {
  override readonly name = 'SyncError'

  constructor(
    readonly kind: SyncErrorKind,
    message: string,
    readonly hub: HubVersionInfo | null = null,
    readonly endedAt: string | null = null,
  ) {
    super(message)
  }
}
