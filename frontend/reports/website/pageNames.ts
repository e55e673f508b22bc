// The file name of each person page. Record ids come from imports and synchronisation, so
// an id is used only when it is a plain name; any other (such as "../../.bashrc") gets a
// numbered name that no plain id can take, as does an id that differs from one already
// used only in case, for file systems that do not tell case apart.
const plainId = /^[A-Za-z0-9][A-Za-z0-9_-]{0,63}$/

/** Person id → file stem, for the ids in the given order. */
export function personPageNames(ids: Iterable<string>): Map<string, string> {
  const names = new Map<string, string>()
  const taken = new Set<string>()
  let numbered = 0
  for (const id of ids) {
    const name = plainId.test(id) && !taken.has(id.toLowerCase()) ? id : `_${++numbered}`
    taken.add(name.toLowerCase())
    names.set(id, name)
  }
  return names
}
