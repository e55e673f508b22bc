// Reads the whole tree into the check model a part at a time. Persons come in id
// order, each part with its chosen names and its dated facts already in list order,
// so a part becomes model the moment it arrives: no table is held whole as rows, and
// the next part is on its way while one is taken in.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import {
  addLink,
  addParticipants,
  addRel,
  byId,
  checkLink,
  emptyModel,
  exceptionSet,
  factOf,
  personOf,
  relOrder,
  relationshipOf,
  setVitals,
  type FactLinks,
  type IdLookup,
  type OrderedRel,
} from './assembleModel'
import type { CheckFact, CheckLink, CheckModel, CheckPerson } from './checkModel'
import { datedFacts, readCitedTargets, readExceptions, rowsPerPart, wholeTable, type LinkRow, type ParticipantRow, type PersonRow, type RelRow } from './checkRows'
import { intervalReader } from './dateInterval'
import { KeyOrderedMap } from './keyOrderedMap'
import type { Pacer } from '@/shell/lib/pacer'

/** The rows come back in the order the query asks for. */
type Db = Pick<TreeDb, 'query' | 'queryRows'>

type OwnedFactRow = [id: string, ownerId: string, type: string, custom: string | null, dateKind: string | null, date1: string | null, date2: string | null]
type ChosenNameRow = [personId: string, given: string | null, surname: string | null]

// Each owner's facts in list order: sort order, then creation, then id.
const ownedFactColumns = 'id, owner_id, type, custom_type, date_kind, date1, date2'
const listOrder = 'ORDER BY owner_id, sort_order, created_at, id'

/** The rows of a table with a text primary key, in key order, `size` of them after the key `after`. */
function keyPart<T extends readonly SqlValue[]>(db: Db, columns: string, table: string, after: string, size: number): Promise<T[]> {
  return db.queryRows<T>(`SELECT ${columns} FROM ${table} WHERE id > ? ORDER BY id LIMIT ?`, [after, size])
}

/** The facts in list order whose owners' ids lie after `after` and up to `last`. */
function factsOfOwners(db: Db, ownerType: 'person' | 'relationship', after: string, last: string): Promise<OwnedFactRow[]> {
  // A relationship's first marriage or divorce fact names the field of its findings, dated or not.
  const where = ownerType === 'person' ? `owner_type = 'person' AND ${datedFacts}` : "owner_type = 'relationship'"
  return db.queryRows<OwnedFactRow>(`SELECT ${ownedFactColumns} FROM facts WHERE ${where} AND owner_id > ? AND owner_id <= ? ${listOrder}`, [after, last])
}

/**
 * Parts of a table in key order, each with the rows that hang on its keys; a part is
 * fetched while the one before is taken in. `read` gives `size` rows after a key,
 * `hanging` the rows for the keys after `after` up to `last`.
 */
async function eachPart<T extends readonly [string, ...SqlValue[]], H>(
  size: number,
  read: (after: string) => Promise<T[]>,
  hanging: (after: string, last: string) => Promise<H>,
  take: (rows: T[], hung: H) => Promise<void>,
): Promise<void> {
  const fetch = async (after: string) => {
    const rows = await read(after)
    if (rows.length === 0) return null
    const last = rows[rows.length - 1][0]
    return { rows, last, hung: await hanging(after, last), full: rows.length === size }
  }
  let coming = fetch('')
  for (let part = await coming; part; part = await coming) {
    coming = part.full ? fetch(part.last) : Promise.resolve(null)
    await take(part.rows, part.hung)
  }
}

/** Turns list-ordered fact rows into check facts, calling `owned` with each owner's run of them. */
async function takeFacts(
  rows: readonly OwnedFactRow[],
  links: FactLinks,
  intervalOf: ReturnType<typeof intervalReader>,
  owned: (ownerId: string, facts: CheckFact[]) => void,
  pacer: Pacer,
): Promise<void> {
  let start = 0
  let sinceTurn = 0
  while (start < rows.length) {
    const ownerId = rows[start][1]
    let end = start + 1
    while (end < rows.length && rows[end][1] === ownerId) end++
    // Of the size it needs: a list grown by pushes keeps room for more than a dozen.
    const facts = new Array<CheckFact>(end - start)
    for (let i = start; i < end; i++) {
      const [id, , type, custom, kind, date1, date2] = rows[i]
      facts[i - start] = factOf(id, type, custom, intervalOf(kind, date1, date2), links)
    }
    owned(ownerId, facts)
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

// A person brings a name and a few facts along, so its parts are smaller: each
// answer, parsed in one go, stays near the size of the other parts.
const partSizes: PartSizes = { persons: 4_000, others: rowsPerPart }

/** What every reader of the parts shares; the look-ups are still on their way while the first parts are read. */
interface Reading {
  db: Db
  sizes: PartSizes
  lookups: Promise<Lookups>
  intervalOf: ReturnType<typeof intervalReader>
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
  const participants = new Map<string, string[]>()
  addParticipants(participants, participantRows)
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

async function readPersons({ db, sizes, lookups, intervalOf, pacer }: Reading, m: CheckModel) {
  await eachPart(
    sizes.persons,
    (after) => keyPart<PersonRow>(db, 'id, sex, living, exclude_from_checks', 'persons', after, sizes.persons),
    (after, last) =>
      Promise.all([
        db.queryRows<ChosenNameRow>('SELECT person_id, given, surname FROM names WHERE person_id > ? AND person_id <= ? ORDER BY person_id, is_primary DESC, sort_order, id', [after, last]),
        factsOfOwners(db, 'person', after, last),
      ]),
    async (rows, [names, facts]) => {
      const { facts: links, citedPersons } = await lookups
      const part: CheckPerson[] = []
      for (const row of rows) {
        const person = personOf(row, null, null, [], citedPersons.has(row[0]))
        part.push(person)
        m.persons.set(person.id, person)
        if ((part.length & 1023) === 0) await pacer.turn()
      }
      const inPart = partWalk(part, m)
      // The first name of each person is the one that counts.
      let previous: string | null = null
      for (let i = 0; i < names.length; i++) {
        const [personId, given, surname] = names[i]
        if (personId === previous) continue
        previous = personId
        const person = inPart(personId)
        if (person) {
          person.given = given
          person.surname = surname
        }
        if ((i & 1023) === 1023) await pacer.turn()
      }
      const factOwner = partWalk(part, m)
      await takeFacts(
        facts,
        links,
        intervalOf,
        (ownerId, own) => {
          const person = factOwner(ownerId)
          if (person) person.facts = own
        },
        pacer,
      )
      for (let i = 0; i < part.length; i++) {
        setVitals(part[i])
        if ((i & 1023) === 1023) await pacer.turn()
      }
      await pacer.turn()
    },
  )
}

async function readRelationships({ db, sizes, lookups, intervalOf, pacer }: Reading): Promise<OrderedRel[]> {
  const rels: OrderedRel[] = []
  await eachPart(
    sizes.others,
    (after) => keyPart<RelRow>(db, 'id, person1_id, person2_id, type, sort_order', 'relationships', after, sizes.others),
    (after, last) => factsOfOwners(db, 'relationship', after, last),
    async (rows, facts) => {
      const own = new Map<string, CheckFact[]>()
      await takeFacts(facts, (await lookups).facts, intervalOf, (ownerId, list) => own.set(ownerId, list), pacer)
      for (const row of rows) rels.push(relationshipOf(row, own.get(row[0]) ?? []))
      await pacer.turn()
    },
  )
  return rels.sort(relOrder)
}

async function readLinks(db: Db, size: number, pacer: Pacer): Promise<CheckLink[]> {
  const links: CheckLink[] = []
  await eachPart(
    size,
    (after) => keyPart<LinkRow>(db, 'id, child_id, parent_id, type, relationship_id', 'parent_child', after, size),
    async () => undefined,
    async (rows) => {
      for (const row of rows) links.push(checkLink(row))
      await pacer.turn()
    },
  )
  return inIdOrder(links)
}

/** The database's key order is the model's id order for every id short of rare characters; those get sorted. */
function inIdOrder<T extends { id: string }>(items: T[]): T[] {
  for (let i = 1; i < items.length; i++) if (byId(items[i - 1], items[i]) > 0) return items.sort(byId)
  return items
}

/** The whole tree's check model; `pacer` gives the page its turns while it is read. */
export async function readTreeModel(db: Db, today: number, pacer: Pacer, sizes = partSizes): Promise<CheckModel> {
  const reading: Reading = { db, sizes, lookups: readLookups(db, sizes.others, pacer), intervalOf: intervalReader(), pacer }
  const m = emptyModel(today)
  const [rels, links, exceptions] = await Promise.all([readRelationships(reading), readLinks(db, sizes.others, pacer), readExceptions(db), readPersons(reading, m), reading.lookups])
  m.exceptions = exceptionSet(exceptions)
  // A large tree's links take longer than a frame to file.
  for (const [i, link] of links.entries()) {
    addLink(m, link)
    if ((i & 1023) === 1023) await pacer.turn()
  }
  for (const [i, rel] of rels.entries()) {
    addRel(m, rel)
    if ((i & 1023) === 1023) await pacer.turn()
  }
  return m
}
