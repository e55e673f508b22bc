// The window as the user saw it when asking to report, as a PNG data URL.
import { capturePage } from '@/shell/lib/pageCapture'

export async function captureScreenshot(root: HTMLElement | null = document.getElementById('app')): Promise<string | null> {
  if (!root) return null
  try {
    return (await capturePage(root)).toDataURL('image/png')
  } catch {
    return null
  }
}
