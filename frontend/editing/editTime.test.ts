import { describe, expect, it } from 'vitest'
import { editTimeText } from './editTime'

const now = new Date(2026, 5, 15, 10, 30)

describe('editTimeText', () => {
  it('shows only the time for an edit made today', () => {
    expect(editTimeText(new Date(2026, 5, 15, 8, 5).toISOString(), 'nl', now)).toBe('08:05')
  })

  it('shows day, month and time for an edit made yesterday at 23:59', () => {
    expect(editTimeText(new Date(2026, 5, 14, 23, 59).toISOString(), 'nl', now)).toBe('14 jun 23:59')
    expect(editTimeText(new Date(2026, 5, 14, 23, 59).toISOString(), 'en', now)).toBe('14 Jun 23:59')
    expect(editTimeText(new Date(2026, 5, 14, 23, 59).toISOString(), 'fy', now)).toMatch(/^14 .+ 23:59$/)
  })
})
