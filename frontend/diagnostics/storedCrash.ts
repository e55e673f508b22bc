// The front end's last crash text, handed over once at the next start.
import { crashStorageKey } from '@/shell/crashCapture'

export function takeStoredCrash(): string | null {
  try {
    const text = localStorage.getItem(crashStorageKey)
    localStorage.removeItem(crashStorageKey)
    return text
  } catch {
    return null
  }
}
