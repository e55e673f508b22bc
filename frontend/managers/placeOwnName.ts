/** The place's own name from its path: the part before the first comma. */
export function placeOwnName(path: string): string {
  const comma = path.indexOf(',')
  return comma === -1 ? path : path.slice(0, comma)
}
