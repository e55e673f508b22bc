/**
 * The Levenshtein distance of two texts, character by character; anything above `max`
 * comes back as max + 1, found as soon as the lengths or a whole row say so.
 */
export function editDistance(a: string, b: string, max = 2): number {
  if (Math.abs(a.length - b.length) > max) return max + 1
  let previous = Array.from({ length: b.length + 1 }, (_, j) => j)
  for (let i = 1; i <= a.length; i++) {
    const row = [i]
    let rowMin = i
    for (let j = 1; j <= b.length; j++) {
      const cost = a[i - 1] === b[j - 1] ? 0 : 1
      const cell = Math.min(previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost)
      row.push(cell)
      if (cell < rowMin) rowMin = cell
    }
    if (rowMin > max) return max + 1
    previous = row
  }
  return previous[b.length]
}
