// The subsystems and what each one needs, after the order of building: a subsystem may
// use those it needs and, through them, what they need in turn. Each room of the front end
// and each folder of the back end belongs to one subsystem.

/** Subsystem number: the subsystems it needs directly. */
export const needs = {
  1: [],
  2: [1],
  3: [1, 2],
  4: [3],
  5: [4],
  6: [5],
  7: [5, 6],
  8: [6],
  9: [3],
  10: [4, 5, 6, 9],
  11: [4, 5, 6],
  12: [5, 6],
  13: [5, 6, 12],
  14: [3, 6, 8],
  15: [1, 3],
  16: [4, 15],
  17: [4, 5, 6, 11],
  18: [6, 17],
  19: [1],
  20: [1],
}

/** Front-end rooms (folders under frontend/) by subsystem. */
export const frontendRooms = {
  shell: 1,
  tree: 3,
  versions: 4,
  records: 6, // persons, names, facts and dates (5) beside the other records (6)
  editing: 7,
  managers: 8,
  media: 9,
  files: 9,
  exchange: 10,
  search: 11,
  charts: 12,
  reports: 13,
  maps: 14,
  hub: 16,
  ai: 17,
  archives: 18,
  diagnostics: 19,
  i18n: 20,
}

/** Back-end folders (relative to the checkout) by subsystem. */
export const backendFolders = {
  platform: 1,
  'backend/app': 1,
  'backend/keychain': 1, // the platform's credential store
  'backend/net': 1, // the platform's web services
  'backend/config': 2,
  'backend/db': 3,
  'backend/finder': 3,
  'backend/files': 9,
  'backend/maps': 14,
  'backend/online_tiles': 14,
  'backend/geocode': 14,
  'hub-client': 15,
  'backend/hub': 16,
  'backend/ai': 17,
  'backend/ai_cli': 17,
  'backend/archive': 18,
  'backend/feedback': 19,
  'backend/updater': 19,
}

/** Every subsystem that `subsystem` needs, directly or through others. */
export function neededBy(subsystem) {
  const seen = new Set()
  const open = [...(needs[subsystem] ?? [])]
  while (open.length > 0) {
    const next = open.pop()
    if (seen.has(next)) continue
    seen.add(next)
    open.push(...needs[next])
  }
  return seen
}

/** True when code of subsystem `from` may use code of subsystem `to`. */
export function mayUse(from, to) {
  return from === to || neededBy(from).has(to)
}
