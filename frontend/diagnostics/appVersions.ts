// Release versions as the compiled-in notes compare them: three numbers, nothing more.

/** "v0.4.1-rc.1" → [0, 4, 1]; a missing or non-numeric piece counts as 0. */
export function parseAppVersion(text: string): [number, number, number] {
  const core = text.trim().replace(/^[vV]/, '').split(/[-+]/)[0]
  const pieces = core.split('.')
  const number = (index: number) => Number.parseInt(/^\d+/.exec(pieces[index] ?? '')?.[0] ?? '0', 10)
  return [number(0), number(1), number(2)]
}

export function compareAppVersions(a: string, b: string): -1 | 0 | 1 {
  const left = parseAppVersion(a)
  const right = parseAppVersion(b)
  for (let i = 0; i < 3; i++) if (left[i] !== right[i]) return left[i] < right[i] ? -1 : 1
  return 0
}
