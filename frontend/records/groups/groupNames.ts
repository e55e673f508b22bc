/** A group's name as stored: trimmed, and "Groep" when nothing is left. */
export function groupName(name: string): string {
  return name.trim() || 'Groep'
}
