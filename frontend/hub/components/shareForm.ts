// The share window's form: what a new share starts as, a share read back into the form,
// and the form turned into the terms the hub takes.
import type { Share, ShareRight, ShareScope, ShareTerms } from '../transport/adminWire'

export type ScopeKind = ShareScope['kind']

export interface ShareForm {
  id: string | null
  grantee: string
  kind: ScopeKind
  groupId: string
  personId: string | null
  personName: string
  /** As typed; only a whole number above 0 limits the generations. */
  generations: string
  right: ShareRight
  includeLiving: boolean
  includeBranches: boolean
  /** YYYY-MM-DD, or empty for no end. */
  expires: string
  wipeOnEnd: boolean
}

export function newShareForm(firstGroupId: string | null): ShareForm {
  return {
    id: null,
    grantee: '',
    kind: 'tree',
    groupId: firstGroupId ?? '',
    personId: null,
    personName: '',
    generations: '',
    right: 'read',
    includeLiving: false,
    includeBranches: false,
    expires: '',
    wipeOnEnd: false,
  }
}

export function formFromShare(share: Share, firstGroupId: string | null, personName: string): ShareForm {
  const { scope } = share
  return {
    ...newShareForm(firstGroupId),
    id: share.id,
    grantee: share.grantee,
    kind: scope.kind,
    groupId: scope.kind === 'group' ? scope.groupId : (firstGroupId ?? ''),
    personId: scope.kind === 'descendants' || scope.kind === 'ancestors' ? scope.personId : null,
    personName,
    generations: 'generations' in scope && scope.generations !== undefined ? String(scope.generations) : '',
    right: share.right,
    includeLiving: share.includeLiving,
    includeBranches: share.includeBranches,
    expires: share.expiresAt?.slice(0, 10) ?? '',
    wipeOnEnd: share.wipeOnEnd,
  }
}

/** Null while the chosen kind lacks its group or person. */
export function formScope(form: ShareForm): ShareScope | null {
  if (form.kind === 'tree') return { kind: 'tree' }
  if (form.kind === 'group') return form.groupId ? { kind: 'group', groupId: form.groupId } : null
  if (!form.personId) return null
  const generations = /^\s*\d+\s*$/.test(form.generations) ? Number(form.generations) : 0
  return generations > 0 ? { kind: form.kind, personId: form.personId, generations } : { kind: form.kind, personId: form.personId }
}

/** The last moment of the chosen day where the person lives, as the hub's UTC time. */
export function endOfLocalDay(date: string): string | null {
  const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date)
  if (!parts) return null
  return new Date(Number(parts[1]), Number(parts[2]) - 1, Number(parts[3]), 23, 59, 59).toISOString()
}

export function formTerms(form: ShareForm, scope: ShareScope): ShareTerms {
  return {
    scope,
    right: form.right,
    includeLiving: form.includeLiving,
    includeBranches: form.includeBranches,
    expiresAt: endOfLocalDay(form.expires),
    wipeOnEnd: form.wipeOnEnd,
  }
}

const weekMs = 604_800_000

/** A time already past counts as within the week. */
export function endsWithinWeek(end: string, now: number = Date.now()): boolean {
  return new Date(end).getTime() - now < weekMs
}
