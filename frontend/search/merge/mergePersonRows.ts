// The rows that hang on the merged-away person itself: its citations, notes, media and
// web links and extensions, its part in others' facts, religions, todos, group places,
// not-the-same marks, ignored findings, and its place as reference person or favourite.
import { moveDependantsOf, rowsHangingOn } from '@/records/dependants'
import { favoritesKey, parseFavorites, referenceKey } from '@/records/persons/favoriteList'
import type { Row } from '@/tree/sql'
import type { CommandTx } from '@/versions/CommandTx'
import type { ParticipantPlaces } from './foldFacts'
import { repointAiProposals, repointExceptions } from './repoint'

const same = (...columns: string[]) => (a: Row, b: Row) => columns.every((column) => (a[column] ?? null) === (b[column] ?? null))

const sameReligion = same('religion_id', 'from_year', 'to_year')

/** When a row of the merged-away person says what one of the kept person's says; notes and extensions never do. */
const sameAttachment = {
  citations: same('source_id', 'page'),
  notes: () => false,
  media_links: same('media_id'),
  links: same('url'),
  extensions: () => false,
} as const

export async function mergePersonAttachments(tx: CommandTx, keepId: string, dropId: string): Promise<void> {
  const citationFolds = new Map<string, string>()
  await Promise.all(
    (Object.keys(sameAttachment) as (keyof typeof sameAttachment)[]).map(async (table) => {
      const rows = await rowsHangingOn(tx, table, 'person', [keepId, dropId])
      const kept = rows.filter((row) => row.target_id === keepId)
      let next = kept.reduce((top, row) => Math.max(top, Number(row.sort_order)), -1) + 1
      for (const row of rows.filter((row) => row.target_id === dropId).sort((a, b) => Number(a.sort_order) - Number(b.sort_order))) {
        const equal = kept.find((other) => sameAttachment[table](other, row))
        if (equal) {
          if (table === 'citations') citationFolds.set(String(row.id), String(equal.id))
          tx.deleteRead(table, [row])
          continue
        }
        tx.updateRead(table, [row], table === 'media_links' ? { target_id: keepId, sort_order: next++, is_primary: 0 } : { target_id: keepId, sort_order: next++ })
      }
    }),
  )
  // A folded citation's own notes and files stay with the citation it equals.
  await moveDependantsOf(tx, 'citation', citationFolds)
}

/** The merged-away person's part in facts becomes the kept person's, once per fact. */
export async function mergeParticipations(tx: CommandTx, keepId: string, dropId: string, places: ParticipantPlaces): Promise<void> {
  const rows = await tx.query('SELECT * FROM fact_participants WHERE person_id IN (?, ?)', [keepId, dropId])
  const keptIn = new Set(rows.filter((row) => row.person_id === keepId).map((row) => places.get(String(row.id)) ?? String(row.fact_id)))
  for (const row of rows) {
    if (row.person_id !== dropId) continue
    const place = places.get(String(row.id))
    if (place === null) continue
    const factId = place ?? String(row.fact_id)
    if (keptIn.has(factId)) tx.deleteRead('fact_participants', [row])
    else {
      keptIn.add(factId)
      tx.updateRead('fact_participants', [row], { person_id: keepId })
    }
  }
}

export async function mergeOwnRows(tx: CommandTx, keepId: string, dropId: string): Promise<void> {
  const both = [keepId, dropId]
  const [religions, todos, memberships, marks, meta] = await Promise.all([
    tx.query('SELECT * FROM person_religions WHERE person_id IN (?, ?) ORDER BY sort_order', both),
    tx.query('SELECT * FROM todos WHERE person_id = ?', [dropId]),
    tx.query('SELECT * FROM group_members WHERE person_id IN (?, ?)', both),
    tx.query('SELECT * FROM not_duplicates WHERE person_a = ? OR person_b = ?', [dropId, dropId]),
    tx.query('SELECT * FROM meta WHERE key IN (?, ?)', [referenceKey, favoritesKey]),
    repointAiProposals(tx, 'person', new Map([[dropId, keepId]])),
    repointExceptions(tx, 'person', new Map([[dropId, keepId]])),
  ])

  const keptReligions = religions.filter((row) => row.person_id === keepId)
  let next = keptReligions.reduce((top, row) => Math.max(top, Number(row.sort_order)), -1) + 1
  for (const row of religions.filter((row) => row.person_id === dropId)) {
    if (keptReligions.some((other) => sameReligion(other, row))) tx.deleteRead('person_religions', [row])
    else tx.updateRead('person_religions', [row], { person_id: keepId, sort_order: next++ })
  }

  tx.updateRead('todos', todos, { person_id: keepId })

  // A membership is its key, so it moves as a new row.
  const keptGroups = new Set(memberships.filter((row) => row.person_id === keepId).map((row) => row.group_id))
  for (const row of memberships.filter((row) => row.person_id === dropId)) {
    tx.deleteRead('group_members', [row])
    if (!keptGroups.has(row.group_id)) tx.insert('group_members', { group_id: row.group_id, person_id: keepId })
  }

  tx.deleteRead('not_duplicates', marks)

  for (const row of meta) {
    if (row.key === referenceKey && row.value === dropId) tx.updateRead('meta', [row], { value: keepId })
    if (row.key === favoritesKey) {
      const favorites = parseFavorites(row.value)
      if (!favorites.includes(dropId)) continue
      const merged = [...new Set(favorites.map((id) => (id === dropId ? keepId : id)))]
      tx.updateRead('meta', [row], { value: JSON.stringify(merged) })
    }
  }
}
