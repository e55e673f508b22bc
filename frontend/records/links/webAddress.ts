// A web link is only ever stored or opened as an http or https address.

const webScheme = /^https?:\/\//i
const anyScheme = /^[a-z]+:\/\//i

/** Typed text as an address: text without a scheme of letters and "://" is taken as https. */
export function webAddressFromText(text: string): string {
  const trimmed = text.trim()
  return anyScheme.test(trimmed) ? trimmed : `https://${trimmed}`
}

/** The trimmed address, refused unless it is an http or https address with a host. */
export function checkedWebAddress(address: string): string {
  const trimmed = address.trim()
  if (!webScheme.test(trimmed)) throw new Error('a link must start with http:// or https://')
  let parsed: URL
  try {
    parsed = new URL(trimmed)
  } catch {
    throw new Error(`not a web address: ${trimmed}`)
  }
  if (parsed.hostname === '') throw new Error(`not a web address: ${trimmed}`)
  return trimmed
}
