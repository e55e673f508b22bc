// Everything the cards of a chart can show, read in a fixed number of set queries
// whatever the chart's size and whatever the template shows.
import { genDateFromColumns } from '@/records/dates'
import { displayName, joinNameParts } from '@/records/names'
import { placeholderList } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { emptyChartCard, type ChartCard } from './cardTemplate'
import { countryOfPlaces, placeWithCountry } from './placeCountry'

export interface ChartPersonOptions {
  /** Fact tags the template shows as extra facts. */
  factTypes?: readonly string[]
  /** Places with their country in brackets (default true). */
  placeCountry?: boolean
}

type Db = Pick<TreeDb, 'query'>
type Text = string | null

interface PersonRow extends Row {
  id: string
  sex: Text
  privacy: Text
  given: Text
  prefix: Text
  surname: Text
  suffix: Text
}

interface DatedRow extends Row {
  date_kind: Text
  date1: Text
  date2: Text
  date_text: Text
}

interface FactRow extends DatedRow {
  owner_id: string
  type: string
  description: Text
  address: Text
  certainty: number | null
  place_id: Text
  place: Text
}

type PlaceField = 'birthPlace' | 'deathPlace' | 'residence'
/** The place each place field was last taken from; a later fact may replace an earlier one. */
type NotedPlaces = Map<ChartCard, Partial<Record<PlaceField, string>>>

const cardFactTypes = ['BIRT', 'CHR', 'BAPM', 'DEAT', 'BURI', 'CREM', 'OCCU', 'RESI']

function newCard(row: PersonRow): ChartCard {
  return emptyChartCard(row.id, {
    displayName: displayName(row),
    ...(row.privacy === 'shielded' ? { shielded: true as const } : {}),
    given: row.given?.trim() ?? '',
    surname: joinNameParts(row.prefix, row.surname),
    sex: row.sex === 'M' || row.sex === 'F' ? row.sex : 'U',
  })
}

/** A dated fact is never replaced; a dateless one gives way to a later fact of its kind. */
function takeFact(card: ChartCard, row: FactRow, extra: ReadonlySet<string>, notePlace: (field: PlaceField) => void): void {
  const place = row.place ?? ''
  const date = () => genDateFromColumns(row)
  switch (row.type) {
    case 'BIRT':
      if (card.birth.kind !== 'none') break
      card.birth = date()
      card.birthPlace = place
      card.certainty = row.certainty ?? 3
      notePlace('birthPlace')
      break
    case 'CHR':
    case 'BAPM':
      if (card.baptism.kind === 'none') card.baptism = date()
      break
    case 'DEAT':
      if (card.death.kind !== 'none') break
      card.death = date()
      card.deathPlace = place
      notePlace('deathPlace')
      break
    case 'BURI':
    case 'CREM':
      if (card.burial.kind === 'none') card.burial = date()
      break
    case 'OCCU':
      if (!card.occupation) card.occupation = row.description ?? ''
      break
    case 'RESI':
      if (card.residence) break
      card.residence = place || row.address || row.description || ''
      notePlace('residence')
      break
  }
  if (extra.has(row.type) && !card.facts[row.type]) card.facts[row.type] = row.description || place
}

/** Binds the ids once as a JSON list, so a chart of any size is read in the same queries. */
const inIds = (column: string) => `${column} IN (SELECT value FROM json_each(?))`

async function loadCards(db: Db, ids: string, cards: Map<string, ChartCard>, factTypes: string[], extra: ReadonlySet<string>, noted: NotedPlaces): Promise<void> {
  // Sent at once; the answers are taken in this order.
  const [persons, facts, marriages, children, sourced, religions, portraits] = await Promise.all([
    db.query<PersonRow>(
      'SELECT p.id, p.sex, p.privacy, n.given, n.prefix, n.surname, n.nickname, n.suffix, n.patronymic, n.title' +
        ' FROM persons p LEFT JOIN names n ON n.id =' +
        ' (SELECT id FROM names WHERE person_id = p.id ORDER BY is_primary DESC, sort_order LIMIT 1)' +
        ` WHERE ${inIds('p.id')}`,
      [ids],
    ),
    db.query<FactRow>(
      'SELECT f.owner_id, f.type, f.custom_type, f.date_kind, f.date1, f.date2, f.date_text,' +
        ' f.description, f.address, f.certainty, f.place_id, pl.name AS place' +
        ' FROM facts f LEFT JOIN places pl ON pl.id = f.place_id' +
        ` WHERE f.owner_type = 'person' AND ${inIds('f.owner_id')} AND f.type IN (${placeholderList(factTypes.length)})` +
        ' ORDER BY f.sort_order',
      [ids, ...factTypes],
    ),
    // CROSS JOIN keeps the relationships first: from the marriages instead, SQLite reads every marriage of the tree.
    db.query<DatedRow & { person1_id: Text; person2_id: Text }>(
      'SELECT r.person1_id, r.person2_id, f.date_kind, f.date1, f.date2, f.date_text' +
        " FROM relationships r CROSS JOIN facts f ON f.owner_type = 'relationship' AND f.owner_id = r.id AND f.type = 'MARR'" +
        ` WHERE ${inIds('r.person1_id')} OR ${inIds('r.person2_id')}` +
        ' ORDER BY r.sort_order, f.sort_order',
      [ids, ids],
    ),
    db.query<{ id: string; n: number }>(`SELECT parent_id AS id, count(*) AS n FROM parent_child WHERE ${inIds('parent_id')} GROUP BY parent_id`, [ids]),
    // The person's facts lead to their citations; from the citations instead, every fact citation of the tree is read per person.
    db.query<{ id: string }>(
      `SELECT p.id FROM persons p WHERE ${inIds('p.id')} AND (` +
        "EXISTS (SELECT 1 FROM citations ci WHERE ci.target_type = 'person' AND ci.target_id = p.id)" +
        " OR EXISTS (SELECT 1 FROM facts f CROSS JOIN citations ci ON ci.target_type = 'fact' AND ci.target_id = f.id" +
        " WHERE f.owner_type = 'person' AND f.owner_id = p.id))",
      [ids],
    ),
    db.query<{ person_id: string; name: string }>(
      `SELECT pr.person_id, rl.name FROM person_religions pr JOIN religions rl ON rl.id = pr.religion_id WHERE ${inIds('pr.person_id')} ORDER BY pr.sort_order`,
      [ids],
    ),
    db.query<{ target_id: string; file_name: string }>(
      'SELECT ml.target_id, md.file_name FROM media_links ml JOIN media md ON md.id = ml.media_id' +
        ` WHERE ml.target_type = 'person' AND ml.is_primary = 1 AND ${inIds('ml.target_id')}`,
      [ids],
    ),
  ])
  for (const row of persons) cards.set(row.id, newCard(row))
  for (const row of facts) {
    const card = cards.get(row.owner_id)
    if (!card) continue
    takeFact(card, row, extra, (field) => {
      const fields = noted.get(card) ?? {}
      if (row.place_id) fields[field] = row.place_id
      else delete fields[field]
      noted.set(card, fields)
    })
  }
  for (const row of marriages) {
    for (const partner of [row.person1_id, row.person2_id]) {
      const card = partner ? cards.get(partner) : undefined
      if (card && card.marriage.kind === 'none') card.marriage = genDateFromColumns(row)
    }
  }
  for (const row of children) {
    const card = cards.get(row.id)
    if (card) card.childCount = Number(row.n)
  }
  for (const row of sourced) {
    const card = cards.get(row.id)
    if (card) card.hasSource = true
  }
  for (const row of religions) {
    const card = cards.get(row.person_id)
    if (card) card.religion = row.name
  }
  for (const row of portraits) {
    const card = cards.get(row.target_id)
    if (card) card.portrait = row.file_name
  }
}

/** Persons missing from the tree have no card; database failures pass on. */
export async function loadChartPersons(db: Db, personIds: Iterable<string>, options: ChartPersonOptions = {}): Promise<Map<string, ChartCard>> {
  const extra = new Set(options.factTypes ?? [])
  const factTypes = [...new Set([...cardFactTypes, ...extra])]
  const cards = new Map<string, ChartCard>()
  const noted: NotedPlaces = new Map()
  await loadCards(db, JSON.stringify([...new Set(personIds)]), cards, factTypes, extra, noted)
  const countries = await countryOfPlaces(db, [...noted.values()].flatMap((fields) => Object.values(fields)))
  const show = options.placeCountry ?? true
  for (const [card, fields] of noted) {
    for (const [field, placeId] of Object.entries(fields) as [PlaceField, string][]) {
      card[field] = placeWithCountry(card[field], countries.get(placeId) ?? null, show)
    }
  }
  return cards
}
