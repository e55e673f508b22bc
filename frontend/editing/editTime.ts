// When a person was last edited, as the recent panel shows it: the time for today,
// else the day, the short month and the time.

export function editTimeText(editedAt: string, language: string, now = new Date()): string {
  const edited = new Date(editedAt)
  // British English keeps day before month and a 24-hour clock, as Dutch does.
  const locale = language === 'en' ? 'en-GB' : language === 'fy' ? 'fy' : 'nl'
  const time = new Intl.DateTimeFormat(locale, { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' }).format(edited)
  if (edited.toDateString() === now.toDateString()) return time
  return `${new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short' }).format(edited)} ${time}`
}
