// The facts of a whole-tree read, held in columns per part read instead of an object
// each, the persons that hold them, and the links with their ids in one text a part.
// A million persons bring millions of facts, and every object the model holds is one
// more for the collector to mark on the page's thread: the columns are a few typed
// arrays per part, which it does not walk, and a fact object is made only while a
// rule looks at its owner.
import type { FactLinks } from './assembleModel'
import { noLinks, noRels, type CheckFact, type CheckLink, type CheckPerson, type CheckRelationship } from './checkModel'
import type { LinkRow } from './checkRows'
import type { DateInterval } from './dateInterval'

/** The types and dates the facts of one read take their codes from: few of each, shared by all parts. */
export class FactCodes {
  readonly types: string[] = []
  readonly dates: DateInterval[] = []
  readonly #typeCodes = new Map<string, number>()
  readonly #dateCodes = new Map<DateInterval, number>()

  typeCode(type: string): number {
    let code = this.#typeCodes.get(type)
    if (code === undefined) this.#typeCodes.set(type, (code = this.types.push(type) - 1))
    return code
  }

  /** The intervals come from one reader, which gives each distinct date one object. */
  dateCode(date: DateInterval): number {
    let code = this.#dateCodes.get(date)
    if (code === undefined) this.#dateCodes.set(date, (code = this.dates.push(date) - 1))
    return code
  }
}

const noParticipants: readonly string[] = Object.freeze([])
const noFacts: readonly CheckFact[] = Object.freeze([])

/** The facts of one part read, in their owners' list order. */
export class FactColumns {
  readonly #codes: FactCodes
  /** The facts' ids one after another; each fact's ends where the next begins. */
  readonly #ids: string
  readonly #idEnds: Uint32Array
  readonly #types: Uint32Array
  readonly #dates: Uint32Array
  readonly #cited: Uint8Array
  /** Only the few facts with a custom type or participants have an entry. */
  readonly #customs = new Map<number, string>()
  readonly #participants = new Map<number, readonly string[]>()

  constructor(codes: FactCodes, ids: readonly string[]) {
    this.#codes = codes
    this.#ids = ids.join('')
    const count = ids.length
    this.#idEnds = new Uint32Array(count)
    this.#types = new Uint32Array(count)
    this.#dates = new Uint32Array(count)
    this.#cited = new Uint8Array(count)
    let end = 0
    for (let i = 0; i < count; i++) this.#idEnds[i] = end += ids[i].length
  }

  /** Fills in the fact at `at`, whose id was given at that place. */
  set(at: number, type: string, custom: string | null, date: DateInterval, links: FactLinks, id: string): void {
    this.#types[at] = this.#codes.typeCode(type)
    this.#dates[at] = this.#codes.dateCode(date)
    if (links.citedFacts.has(id)) this.#cited[at] = 1
    if (custom !== null) this.#customs.set(at, custom)
    const participants = links.participants.get(id)
    if (participants) this.#participants.set(at, participants)
  }

  id(at: number): string {
    return this.#ids.slice(at === 0 ? 0 : this.#idEnds[at - 1], this.#idEnds[at])
  }

  type(at: number): string {
    return this.#codes.types[this.#types[at]]
  }

  custom(at: number): string | null {
    return this.#customs.get(at) ?? null
  }

  date(at: number): DateInterval {
    return this.#codes.dates[this.#dates[at]]
  }

  hasCitation(at: number): boolean {
    return this.#cited[at] === 1
  }

  participantIds(at: number): readonly string[] {
    return this.#participants.get(at) ?? noParticipants
  }

  /** Fact objects for the `count` facts from `from`. */
  facts(from: number, count: number): readonly CheckFact[] {
    if (count === 0) return noFacts
    const facts = new Array<CheckFact>(count)
    for (let i = 0; i < count; i++) facts[i] = new ColumnFact(this, from + i)
    return facts
  }
}

/** A fact read from its part's columns when asked. */
class ColumnFact implements CheckFact {
  readonly #part: FactColumns
  readonly #at: number

  constructor(part: FactColumns, at: number) {
    this.#part = part
    this.#at = at
  }

  get id(): string {
    return this.#part.id(this.#at)
  }
  get type(): string {
    return this.#part.type(this.#at)
  }
  get custom(): string | null {
    return this.#part.custom(this.#at)
  }
  get date(): DateInterval {
    return this.#part.date(this.#at)
  }
  get hasCitation(): boolean {
    return this.#part.hasCitation(this.#at)
  }
  get participantIds(): readonly string[] {
    return this.#part.participantIds(this.#at)
  }
}

// The rules of one person run one after another, most of them over its facts: the
// last person's fact objects are kept for the next rule, and no one else's.
let factsOwner: ColumnPerson | null = null
let ownerFacts: readonly CheckFact[] = noFacts

/** A list held as its one entry when it has one: most persons have one parent link, one child link or one relationship, and each list is two objects to mark. */
type Held<V> = V | readonly V[]

const listOf = <V>(held: Held<V>): readonly V[] => (Array.isArray(held) ? (held as readonly V[]) : [held as V])
const held = <V>(list: readonly V[]): Held<V> => (list.length === 1 ? list[0] : list)

/** A person of a whole-tree read, whose facts stay in their part's columns. */
export class ColumnPerson implements CheckPerson {
  readonly id: string
  readonly sex: string
  readonly living: number | null
  readonly exclude: boolean
  readonly given: string | null
  readonly surname: string | null
  readonly hasSource: boolean
  birth: DateInterval | undefined = undefined
  baptism: DateInterval | undefined = undefined
  death: DateInterval | undefined = undefined
  burial: DateInterval | undefined = undefined
  #parentLinks: Held<CheckLink> = noLinks
  #childLinks: Held<CheckLink> = noLinks
  #relationships: Held<CheckRelationship> = noRels
  #part: FactColumns | null = null
  #from = 0
  #count = 0

  constructor(id: string, sex: string | null, living: number | null | undefined, exclude: unknown, given: string | null, surname: string | null, hasSource: boolean) {
    this.id = id
    this.sex = sex || 'U'
    this.living = living ?? null
    this.exclude = !!exclude
    this.given = given
    this.surname = surname
    this.hasSource = hasSource
  }

  /** The person's facts are the `count` from `from` in the part's columns. */
  holdFacts(part: FactColumns, from: number, count: number): void {
    this.#part = part
    this.#from = from
    this.#count = count
    if (factsOwner === this) factsOwner = null
  }

  get parentLinks(): readonly CheckLink[] {
    return listOf(this.#parentLinks)
  }
  set parentLinks(list: readonly CheckLink[]) {
    this.#parentLinks = held(list)
  }
  get childLinks(): readonly CheckLink[] {
    return listOf(this.#childLinks)
  }
  set childLinks(list: readonly CheckLink[]) {
    this.#childLinks = held(list)
  }
  get relationships(): readonly CheckRelationship[] {
    return listOf(this.#relationships)
  }
  set relationships(list: readonly CheckRelationship[]) {
    this.#relationships = held(list)
  }

  get facts(): readonly CheckFact[] {
    if (this.#part === null) return noFacts
    if (factsOwner !== this) {
      ownerFacts = this.#part.facts(this.#from, this.#count)
      factsOwner = this
    }
    return ownerFacts
  }
}

/** A link of a whole-tree read, whose id and relationship id are stretches of one text shared by the links read with it. */
class PartLink implements CheckLink {
  readonly #ids: string
  readonly #from: number
  readonly #idEnd: number
  /** -1 for no relationship. */
  readonly #relEnd: number
  childId: string
  parentId: string
  readonly type: string

  constructor(ids: string, from: number, idEnd: number, relEnd: number, childId: string, parentId: string, type: string) {
    this.#ids = ids
    this.#from = from
    this.#idEnd = idEnd
    this.#relEnd = relEnd
    this.childId = childId
    this.parentId = parentId
    this.type = type
  }

  get id(): string {
    return this.#ids.slice(this.#from, this.#idEnd)
  }

  get relId(): string | null {
    return this.#relEnd < 0 ? null : this.#ids.slice(this.#idEnd, this.#relEnd)
  }
}

/** The links of a part's rows, their ids and relationship ids held in one text. */
export function partLinks(rows: readonly LinkRow[]): CheckLink[] {
  const texts: string[] = []
  for (const [id, , , , relId] of rows) {
    texts.push(id)
    if (relId !== null) texts.push(relId)
  }
  const ids = texts.join('')
  const links = new Array<CheckLink>(rows.length)
  let at = 0
  for (let i = 0; i < rows.length; i++) {
    const [id, childId, parentId, type, relId] = rows[i]
    const from = at
    const idEnd = (at += id.length)
    const relEnd = relId === null ? -1 : (at += relId.length)
    links[i] = new PartLink(ids, from, idEnd, relEnd, childId, parentId, type)
  }
  return links
}
