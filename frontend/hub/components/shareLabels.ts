// How a share reads in the lists: its part of the tree, and its dates.
import { i18n } from '@/i18n'
import { hubTimeLocale } from '../hubTimeLocale'
import type { ShareScope } from '../transport/adminWire'

export function shareDate(time: string): string {
  return new Date(time).toLocaleString(hubTimeLocale(), { dateStyle: 'long', timeStyle: 'short' })
}

/** Names are looked up by id; a group no longer in the tree shows as a question mark. */
export function scopeLabel(scope: ShareScope, groupNames: ReadonlyMap<string, string>, personNames: ReadonlyMap<string, string>): string {
  const { t } = i18n.global
  if (scope.kind === 'tree') return t('share.scope.tree')
  if (scope.kind === 'group') return t('share.scope.groupOf', { name: groupNames.get(scope.groupId) ?? '?' })
  const name = personNames.get(scope.personId) ?? t('person.untitled')
  return scope.generations !== undefined
    ? t(`share.scope.${scope.kind}Gen`, { name, n: scope.generations })
    : t(`share.scope.${scope.kind}Of`, { name })
}
