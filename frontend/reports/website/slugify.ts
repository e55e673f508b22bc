// Surname slugs: the file names of the surname pages, so only a to z, 0 to 9 and "-".

/** "Ömer Çelik" → "omer-celik"; "x" when nothing of a to z and 0 to 9 is left. */
export function slugify(text: string): string {
  const slug = text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
  return slug === '' ? 'x' : slug
}

/** Each text's slug, a later text whose slug is taken getting "-2", "-3" and so on, so no page replaces another. */
export function distinctSlugs(texts: readonly string[]): Map<string, string> {
  const slugs = new Map<string, string>()
  const taken = new Set<string>()
  for (const text of texts) {
    const base = slugify(text)
    let slug = base
    for (let count = 2; taken.has(slug); count++) slug = `${base}-${count}`
    taken.add(slug)
    slugs.set(text, slug)
  }
  return slugs
}
