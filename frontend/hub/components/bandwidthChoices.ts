// The media bandwidth the person may choose, in KiB/s; 0 is unlimited.
import { i18n } from '@/i18n'

export const bandwidthChoices = [0, 256, 512, 1024, 2048, 5120] as const

export function bandwidthLabel(kib: number): string {
  const { t } = i18n.global
  if (kib === 0) return t('sync.settings.bandwidth.unlimited')
  return kib < 1024 ? t('sync.settings.bandwidth.kb', { n: kib }) : t('sync.settings.bandwidth.mb', { n: kib / 1024 })
}
