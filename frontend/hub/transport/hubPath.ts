// Ids in a hub path come from the hub or the tree: each is one encoded segment, so
// none can add a segment, a query or a step up.

function segment(value: string | number): string {
  const text = String(value)
  // encodeURIComponent keeps dots; a segment of dots alone would climb the path.
  return /^\.+$/.test(text) ? text.replaceAll('.', '%2E') : encodeURIComponent(text)
}

/** A path with every interpolated value percent-encoded as one segment: hubPath`/v1/trees/${id}`. */
export function hubPath(parts: TemplateStringsArray, ...values: (string | number)[]): string {
  return parts.reduce((path, part, i) => path + segment(values[i - 1]) + part)
}
