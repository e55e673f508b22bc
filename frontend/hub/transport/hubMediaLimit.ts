// The person's media bandwidth, in KiB per second, for every hub on this computer; 0 is unlimited.

export const mediaLimitKey = 'verdalin.hub.mediaLimitKib'

function isLimit(value: number): boolean {
  return Number.isSafeInteger(value) && value > 0
}

export const hubMediaLimit = {
  get(): number {
    try {
      const stored = localStorage.getItem(mediaLimitKey)
      const kib = stored === null || stored.trim() === '' ? 0 : Number(stored)
      return isLimit(kib) ? kib : 0
    } catch {
      return 0
    }
  },
  set(kib: number): void {
    localStorage.setItem(mediaLimitKey, isLimit(kib) ? String(kib) : '0')
  },
}
