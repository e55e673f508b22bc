// Reads the whole tree into the check model a part at a time. Persons come in id
// order, each with the name that counts, and beside each part its dated facts in list
// order, so a part becomes model the moment it arrives: no table is held whole as
// rows, and the next parts are on their way while one is taken in.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import {
  addLink,
  addParticipants,
  addRel,
  byId,
  emptyModel,
  exceptionSet,
  relOrder,
  relationshipOf,
  setVitals,
  type FactLinks,
  type IdLookup,
  type OrderedRel,
} from './assembleModel'
import type { CheckFact, CheckLink, CheckModel, CheckPerson } from './checkModel'
import { datedFacts, readCitedTargets, readExceptions, wholeTable, type LinkRow, type ParticipantRow, type PersonRow, type RelRow } from './checkRows'
import { intervalReader } from './dateInterval'
import { ColumnPerson, FactCodes, FactColumns, partLinks } from './factColumns'
import { KeyOrderedMap } from './keyOrderedMap'
import type { Pacer } from '@/shell/lib/pacer'

/** The rows come back in the order the query asks for. */
type Db = Pick<TreeDb, 'query' | 'queryRows'>

/** A fact in its owner's list order, trailing nulls left off. */
type OwnedFactRow = [id: string, ownerId: string, type: string, dateKind: string | null, date1: string | null, custom?: string | null, date2?: string | null]
/** A person with the name that counts, trailing nulls left off. */
type NamedPersonRow = [...PersonRow, given?: string | null, surname?: string | null]

/** The rows of a table with a text primary key, in key order, `size` of them after the key `after`. */
function keyPart<T extends readonly SqlValue[]>(db: Db, columns: string, table: string, after: string, size: number): Promise<T[]> {
  return db.queryRows<T>(`SELECT ${columns} FROM ${table} WHERE id > ? ORDER BY id LIMIT ?`, [after, size])
}

/** Rows that end at their last value that is not null: the values left off are missing, not null. */
function trimmedRows<T extends readonly unknown[]>(db: Db, sql: string, params: SqlValue[]): Promise<T[]> {
  return db.queryRows(sql, params, { trimNulls: true }) as Promise<unknown[]> as Promise<T[]>
}

/** The persons of a part, `size` of them after the id `after`, each with the first name in the order that picks the name that counts. */
function personPart(db: Db, after: string, size: number): Promise<NamedPersonRow[]> {
  const chosen = 'SELECT rowid FROM names WHERE person_id = p.id ORDER BY is_primary DESC, sort_order, id LIMIT 1'
  return trimmedRows<NamedPersonRow>(
    db,
    `SELECT p.id, p.sex, p.living, p.exclude_from_checks, n.given, n.surname FROM persons p LEFT JOIN names n ON n.rowid = (${chosen}) WHERE p.id > ? ORDER BY p.id LIMIT ?`,
    [after, size],
  )
}

/**
 * The facts, in list order, of the part of `owners` that `keyPart` gives for the same
 * `after` and `size`. The part's last key is found here as well, so the two reads of a
 * part go out together.
 */
function factPart(db: Db, owners: 'persons' | 'relationships', after: string, size: number): Promise<OwnedFactRow[]> {
  // A relationship's first marriage or divorce fact names the field of its findings, dated or not.
  const where = owners === 'persons' ? `owner_type = 'person' AND ${datedFacts}` : "owner_type = 'relationship'"
  const last = `SELECT max(id) FROM (SELECT id FROM ${owners} WHERE id > ? ORDER BY id LIMIT ?)`
  // Each owner's facts in list order: sort order, then creation, then id.
  return trimmedRows<OwnedFactRow>(
    db,
    `SELECT id, owner_id, type, date_kind, date1, custom_type, date2 FROM facts WHERE ${where} AND owner_id > ? AND owner_id <= (${last}) ORDER BY owner_id, sort_order, created_at, id`,
    [after, after, size],
  )
}

/** A part on its way: its rows, and what hangs on them. */
interface Coming<T, H> {
  rows: Promise<T[]>
  hung: Promise<H>
}

/**
 * Parts of a table in key order, each with what hangs on its keys. `read` sends for the
 * part after a key: its rows, at most `size`, and what hangs on them. The next part is
 * sent for as soon as the rows before it are in, while `ahead` parts at most wait
 * beyond the one being taken in: the back end answers one part while another is parsed.
 */
async function eachPart<T extends readonly [string, ...unknown[]], H>(
  size: number,
  read: (after: string) => Coming<T, H>,
  take: (rows: T[], hung: H) => Promise<void>,
  ahead = 1,
): Promise<void> {
  const coming: Coming<T, H>[] = []
  // The key after which the next part starts, held while enough parts are on their way.
  let due: string | null = null
  const send = (after: string) => {
    const part = read(after)
    // Awaited in turn; a failure that comes first is not left unheard.
    part.hung.catch(() => {})
    coming.push(part)
    part.rows.then(
      (rows) => {
        if (rows.length < size) return
        const last = rows[rows.length - 1][0]
        if (coming.length < ahead) send(last)
        else due = last
      },
      () => {},
    )
  }
  send('')
  while (coming.length > 0) {
    const part = coming.shift()!
    if (due !== null && coming.length < ahead) {
      const after = due
      due = null
      send(after)
    }
    const rows = await part.rows
    const hung = await part.hung
    if (rows.length > 0) await take(rows, hung)
  }
}

/** Takes list-ordered fact rows into the columns of their part, calling `owned` with where each owner's run of them lies. */
async function takeFacts(
  rows: readonly OwnedFactRow[],
  links: FactLinks,
  { intervalOf, codes }: Pick<Reading, 'intervalOf' | 'codes'>,
  owned: (ownerId: string, part: FactColumns, from: number, count: number) => void,
  pacer: Pacer,
): Promise<void> {
  const ids = new Array<string>(rows.length)
  for (let i = 0; i < rows.length; i++) ids[i] = rows[i][0]
  const part = new FactColumns(codes, ids)
  let start = 0
  let sinceTurn = 0
  while (start < rows.length) {
    const ownerId = rows[start][1]
    let end = start
    for (; end < rows.length && rows[end][1] === ownerId; end++) {
      const [id, , type, kind, date1, custom = null, date2 = null] = rows[end]
      part.set(end, type, custom, intervalOf(kind, date1, date2), links, id)
    }
    owned(ownerId, part, start, end - start)
    sinceTurn += end - start
    if (sinceTurn >= 1024) {
      sinceTurn = 0
      await pacer.turn()
    }
    start = end
  }
}

/** What a fact or a person takes from the small tables: citations and participants. */
interface Lookups {
  facts: FactLinks
  citedPersons: IdLookup
}

/** Rows per part: persons, and relationships and links. */
export interface PartSizes {
  persons: number
  others: number
}

// Each answer is parsed in one task, and the collections its rows set off fall in
// that task too: on a busy machine a part of 10,000 rows held the page too long. A
// person brings a name and a few facts along, so its parts are smaller still: each
// answer stays near the size of the other parts.
const partSizes: PartSizes = { persons: 2_000, others: 5_000 }

// The back end takes longer over a part of persons than the page takes it in.
const PERSON_PARTS_AHEAD = 2

/** What every reader of the parts shares; the look-ups are still on their way while the first parts are read. */
interface Reading {
  db: Db
  sizes: PartSizes
  lookups: Promise<Lookups>
  intervalOf: ReturnType<typeof intervalReader>
  codes: FactCodes
  pacer: Pacer
}

async function readLookups(db: Db, size: number, pacer: Pacer): Promise<Lookups> {
  const [cited, participantRows] = await Promise.all([
    readCitedTargets(db, size),
    wholeTable<ParticipantRow>(db, 'fact_id, person_id', 'fact_participants', 'person_id IS NOT NULL', size),
  ])
  // An imported tree cites about every person and fact: millions of rows at a million
  // persons, more than one plain set takes in without stopping the page as it grows.
  const citedFacts = new KeyOrderedMap<true>()
  const citedPersons = new KeyOrderedMap<true>()
  for (let i = 0; i < cited.length; i++) {
    const [type, id] = cited[i]
    if (type === 'fact') citedFacts.set(id, true)
    else citedPersons.set(id, true)
    if ((i & 4095) === 4095) await pacer.turn()
  }
  // Some trees name a witness or another participant at most of their facts: a map of
  // that many grows in small steps too.
  const participants = new KeyOrderedMap<string[]>()
  await addParticipants(participants, participantRows, pacer)
  return { facts: { citedFacts, participants }, citedPersons }
}

/**
 * Finds the part's persons for rows in the part's order (names, facts): a step along
 * the part instead of a look-up in a map of a million. An id out of that order, which
 * only rare characters give, is looked up.
 */
function partWalk(part: readonly CheckPerson[], m: CheckModel): (id: string) => CheckPerson | undefined {
  let at = 0
  return (id) => {
    while (at < part.length && part[at].id < id) at++
    return at < part.length && part[at].id === id ? part[at] : m.persons.get(id)
  }
}

async function readPersons(reading: Reading, m: CheckModel) {
  const { db, sizes, lookups, pacer } = reading
  const size = sizes.persons
  await eachPart(
    size,
    (after) => ({ rows: personPart(db, after, size), hung: factPart(db, 'persons', after, size) }),
    async (rows, facts) => {
      const { facts: links, citedPersons } = await lookups
      const part: ColumnPerson[] = []
      for (const row of rows) {
        const [id, sex, living, exclude, given = null, surname = null] = row
        const person = new ColumnPerson(id, sex, living, exclude, given, surname, citedPersons.has(id))
        part.push(person)
        m.persons.set(person.id, person)
        if ((part.length & 1023) === 0) await pacer.turn()
      }
      const factOwner = partWalk(part, m)
      await takeFacts(
        facts,
        links,
        reading,
        (ownerId, columns, from, count) => {
          const person = factOwner(ownerId)
          if (person instanceof ColumnPerson) person.holdFacts(columns, from, count)
        },
        pacer,
      )
      for (let i = 0; i < part.length; i++) {
        setVitals(part[i])
        if ((i & 1023) === 1023) await pacer.turn()
      }
      await pacer.turn()
    },
    PERSON_PARTS_AHEAD,
  )
}

/**
 * Relationships in id order put in their order, sort order first and then id: grouped
 * by sort order, with turns for the page, where one sort of a large tree's
 * relationships held it for long. Most have the sort order 0 and stay as they are.
 */
async function bySortOrder(rels: OrderedRel[], pacer: Pacer): Promise<OrderedRel[]> {
  const groups = new Map<number, OrderedRel[]>()
  for (let i = 0; i < rels.length; i++) {
    const rel = rels[i]
    const group = groups.get(rel.sortOrder)
    if (group) group.push(rel)
    else groups.set(rel.sortOrder, [rel])
    if ((i & 1023) === 1023) await pacer.turn()
  }
  if (groups.size <= 1) return rels
  const ordered: OrderedRel[] = []
  for (const key of [...groups.keys()].sort((a, b) => a - b)) {
    for (const rel of groups.get(key)!) {
      ordered.push(rel)
      if ((ordered.length & 1023) === 0) await pacer.turn()
    }
  }
  return ordered
}

async function readRelationships(reading: Reading): Promise<OrderedRel[]> {
  const { db, sizes, lookups, pacer } = reading
  const rels: OrderedRel[] = []
  const size = sizes.others
  // In id order short of rare characters, as the links are.
  let ordered = true
  await eachPart(
    size,
    (after) => ({ rows: keyPart<RelRow>(db, 'id, person1_id, person2_id, type, sort_order', 'relationships', after, size), hung: factPart(db, 'relationships', after, size) }),
    async (rows, facts) => {
      const own = new Map<string, readonly CheckFact[]>()
      await takeFacts(facts, (await lookups).facts, reading, (ownerId, columns, from, count) => own.set(ownerId, columns.facts(from, count)), pacer)
      for (const row of rows) {
        const last = rels[rels.length - 1]
        if (last !== undefined && row[0] < last.id) ordered = false
        rels.push(relationshipOf(row, own.get(row[0]) ?? []))
      }
      await pacer.turn()
    },
  )
  return ordered ? bySortOrder(rels, pacer) : rels.sort(relOrder)
}

async function readLinks(db: Db, size: number, pacer: Pacer): Promise<CheckLink[]> {
  const links: CheckLink[] = []
  // The database's key order is the model's id order for every id short of rare
  // characters, whose links get sorted. Told from the rows: a link's id is made each
  // time it is asked for.
  let ordered = true
  let last = ''
  await eachPart(
    size,
    (after) => ({ rows: keyPart<LinkRow>(db, 'id, child_id, parent_id, type, relationship_id', 'parent_child', after, size), hung: Promise.resolve() }),
    async (rows) => {
      for (const [id] of rows) {
        if (id < last) ordered = false
        last = id
      }
      for (const link of partLinks(rows)) links.push(link)
      await pacer.turn()
    },
  )
  return ordered ? links : links.sort(byId)
}

/** The whole tree's check model; `pacer` gives the page its turns while it is read. */
export async function readTreeModel(db: Db, today: number, pacer: Pacer, sizes = partSizes): Promise<CheckModel> {
  const reading: Reading = { db, sizes, lookups: readLookups(db, sizes.others, pacer), intervalOf: intervalReader(), codes: new FactCodes(), pacer }
  const m = emptyModel(today)
  const [rels, links, exceptions] = await Promise.all([readRelationships(reading), readLinks(db, sizes.others, pacer), readExceptions(db), readPersons(reading, m), reading.lookups])
  m.exceptions = exceptionSet(exceptions)
  performance.mark('check-tree: filing')
  // A large tree's links take longer than a frame to file. Each finds the persons at
  // its ends in a map of a million, which on a busy machine takes up to microseconds a
  // look-up: the page gets a chance at a turn every few hundred.
  for (const [i, link] of links.entries()) {
    addLink(m, link)
    if ((i & 255) === 255) await pacer.turn()
  }
  for (const [i, rel] of rels.entries()) {
    addRel(m, rel)
    if ((i & 255) === 255) await pacer.turn()
  }
  return m
}
