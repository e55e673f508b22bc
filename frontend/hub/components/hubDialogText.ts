// What the hub dialog makes of its fields and failures: the code as the hub expects it,
// and a failure as a sentence the person can act on.
import { i18n } from '@/i18n'
import { messageOf } from '@/shell/lib/messageOf'
import type { LoginKind } from '../backendCommands'
import { SyncError, type SyncErrorKind } from '../SyncError'

/** Codes are read aloud or copied with blanks and hyphens: only letters and digits count. */
export function hubCode(typed: string): string {
  return typed.toUpperCase().replace(/[^A-Z0-9]/g, '')
}

/**
 * A refused sign-in names the hub's own error code, which differs from hub to hub; the
 * answer's status says what went wrong whatever the code.
 */
const refusedLogin = /^hub_[a-z0-9_]+: the hub answered (\d{3})$/i
const statusKinds: Readonly<Record<string, SyncErrorKind>> = { '401': 'auth', '403': 'auth', '404': 'not_found', '422': 'version' }

const keychainFailure = /^keychain:/

function kindOf(failure: SyncError): SyncErrorKind {
  const status = refusedLogin.exec(failure.message)?.[1]
  return (status !== undefined && statusKinds[status]) || failure.kind
}

/** The kind matters only on the account step: a refused code is not a wrong password. */
export function hubDialogError(failure: unknown, kind: LoginKind | null): string {
  const { t } = i18n.global
  if (failure instanceof SyncError) {
    // The engine treats an unreachable keychain as signed out; here the hub has just
    // accepted the details, so saying they are wrong would send the person astray.
    if (keychainFailure.test(failure.message)) return t('sync.errors.keychain')
    const codeKind = kind === 'redeem' || kind === 'setup'
    switch (kindOf(failure)) {
      case 'refused':
        return t('sync.errors.refused', { message: failure.message })
      case 'auth':
        return codeKind ? t('sync.errors.code') : t('sync.errors.login')
      case 'not_found':
        // An unknown invitation or installation code; anywhere else a plain failure.
        if (codeKind) return t('sync.errors.code')
        break
      case 'offline':
        return t('sync.errors.offline')
      case 'version':
        return t('sync.errors.version')
    }
  }
  return t('errors.generic', { message: messageOf(failure) })
}

/** An http address leaves the person's own network unprotected. */
export function isPlainHttp(address: string): boolean {
  return /^\s*http:\/\//i.test(address)
}
