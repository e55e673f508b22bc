// How each sync phase shows in the status row: its icon, its colour and its label.
import { CircleAlert, CloudOff, KeyRound, ListChecks, Lock, Pause, RefreshCw, Upload, Users, type LucideIcon } from 'lucide-vue-next'
import { i18n } from '@/i18n'
import type { HubSyncStatus, SyncPhase } from '../engine/syncStatus'

export const phaseIcons: Readonly<Record<SyncPhase, LucideIcon>> = {
  unlinked: Users,
  synced: Users,
  pending: Upload,
  syncing: RefreshCw,
  paused: Pause,
  offline: CloudOff,
  auth: KeyRound,
  rights: KeyRound,
  review: ListChecks,
  version: CircleAlert,
  error: CircleAlert,
  revoked: Lock,
}

const warningPhases = new Set<SyncPhase>(['offline', 'auth', 'error', 'version', 'review', 'rights', 'revoked'])

export function phaseTone(phase: SyncPhase): 'warn' | 'ok' | 'plain' {
  return warningPhases.has(phase) ? 'warn' : phase === 'synced' ? 'ok' : 'plain'
}

/** The phases whose label carries a count. */
const countedPhases = { pending: 'pending', rights: 'rights', review: 'review' } as const

export function phaseLabel(status: HubSyncStatus): string {
  const { t } = i18n.global
  const counted = status.phase in countedPhases ? countedPhases[status.phase as keyof typeof countedPhases] : null
  if (counted === null) return t(`sync.state.${status.phase}`)
  const n = status[counted]
  return t(`sync.state.${status.phase}`, { n }, n)
}
