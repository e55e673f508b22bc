// The web addresses a text shows as links.

const webScheme = /^https?:\/\//i
const otherScheme = /^[a-z][a-z0-9+.-]*:/i
const bareHost = /^[a-z0-9_-]+(\.[a-z0-9_-]+)+(\/\S*)?$/i
// Only the scheme in lower case starts a link in running text.
const addressInText = /https?:\/\/[^\s<>"]+/g
const trailingSigns = /[.,;:)\]]+$/

/** A field that holds one address: as given with http(s), with https before a bare host, else none. */
export function addressLink(text: string | null | undefined): string | null {
  const trimmed = (text ?? '').trim()
  if (trimmed === '' || /\s/.test(trimmed)) return null
  if (webScheme.test(trimmed)) return trimmed
  if (otherScheme.test(trimmed)) return null
  return bareHost.test(trimmed) ? `https://${trimmed}` : null
}

/** Every http(s) address inside a text, without trailing punctuation, each once. */
export function linksInText(text: string | null | undefined): string[] {
  const found = (text ?? '').match(addressInText) ?? []
  return [...new Set(found.map((address) => address.replace(trailingSigns, '')))]
}
