// How the settings page writes a pack's size and a running download's share.
import type { DownloadProgress } from '../stores/mapFiles'

/** "3.5 GB" from a thousand million bytes on, else whole megabytes and at least "1 MB", in the language's number style. */
export function sizeText(bytes: number, locale: string): string {
  if (bytes >= 1e9) return `${new Intl.NumberFormat([locale, 'nl'], { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(bytes / 1e9)} GB`
  return `${new Intl.NumberFormat([locale, 'nl'], { maximumFractionDigits: 0 }).format(Math.max(1, bytes / 1e6))} MB`
}

/** 0 to 100; 0 while the total is unknown. */
export function downloadPercent({ done, total }: DownloadProgress): number {
  return total === 0 ? 0 : Math.min(100, Math.round((done / total) * 100))
}
