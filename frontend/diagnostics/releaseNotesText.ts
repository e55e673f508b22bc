// The notes convention shared by the manifest's notes and the compiled-in release notes:
// "## New" / "## Nieuw" headings and "-" or "*" items, an item optionally marked breaking.

export interface NoteItem {
  text: string
  breaking?: true
}

export interface NoteGroups {
  new: NoteItem[]
  improved: NoteItem[]
  fixed: NoteItem[]
}

const groupOfHeading: Record<string, keyof NoteGroups> = {
  new: 'new',
  nieuw: 'new',
  improved: 'improved',
  verbeterd: 'improved',
  fixed: 'fixed',
  opgelost: 'fixed',
}

const heading = /^#{1,6}(?!#)\s*(.*?)\s*$/
const item = /^[-*]\s+(.*)$/
// breaking:, **breaking**: and **breaking:**, in any letter case
const breakingMark = /^(?:\*\*)?breaking(?:\*\*)?:(?:\*\*)?\s*/i

/** The three groups, or null when the text names none of the known headings. */
export function parseReleaseNotes(text: string): NoteGroups | null {
  const groups: NoteGroups = { new: [], improved: [], fixed: [] }
  let current: keyof NoteGroups | null = null
  let sawHeading = false
  for (const line of text.split('\n').map((each) => each.trim())) {
    const head = heading.exec(line)
    if (head) {
      current = groupOfHeading[head[1].toLowerCase()] ?? null
      if (current) sawHeading = true
      continue
    }
    const entry = item.exec(line)
    if (!entry || !current) continue
    const marked = breakingMark.exec(entry[1])
    groups[current].push(marked ? { text: entry[1].slice(marked[0].length), breaking: true } : { text: entry[1] })
  }
  return sawHeading ? groups : null
}
