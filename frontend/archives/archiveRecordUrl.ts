// The address of a record's public page. An address the archive answered is used only
// when it is an https address on the Open Archives website itself, so a hostile answer
// cannot send the user's browser elsewhere.
import { openArchivesSite } from './archiveSites'

const siteHost = new URL(openArchivesSite).host

export function archiveRecordUrl(code: string | null, identifier: string, answered: string | null): string {
  if (answered) {
    try {
      const address = new URL(answered)
      if (address.protocol === 'https:' && address.host === siteHost) return address.href
    } catch {
      // not an address: built from the identity below
    }
  }
  const key = (code ? `${encodeURIComponent(code)}:` : '') + encodeURIComponent(identifier)
  return openArchivesSite + key
}
