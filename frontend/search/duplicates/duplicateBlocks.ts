// The blocks the tree-wide duplicate finder compares persons in: one per surname (by
// its main spelling), one per surname prefix and initial, one per parent, made in the
// order the persons first use them. A large surname block is cut by initial into
// six-year windows of birth that overlap; a large prefix block is left out. A pair is
// looked at once, in the first (sub-)block that holds both: which one that is follows
// from the two persons' own few blocks, so no record of the pairs met is kept.
import { stepEnds, type Steps } from '@/shell/lib/pacer'
import { KeyOrderedMap } from '../checks/keyOrderedMap'
import type { NameVariantLookup } from './nameVariantLookup'
import { birthYearOf, type DuplicateProfile } from './profiles'

/** Above this many members a surname block is cut into windows and a prefix block says too little to be worth comparing. */
export const largeBlock = 150
/** Width in years of the windows a large surname block is cut into. */
const windowYears = 6
/** Outside sibling blocks, pairs born further apart than this are not scored. */
export const maxYearGap = 8

export interface Block {
  /** Place in the order of blocks. */
  at: number
  /** Children of one parent: compared without a year test. */
  siblings: boolean
  /** The sub-blocks in order, each its members' places in the profile list, in list order. */
  groups: ArrayLike<number>[]
}

const none = -1
const SURNAME = 0
const PREFIX = 1
const PARENT = 2

export class Blocking {
  /** Birth year per profile, for the year test; null without one. */
  readonly years: (number | null)[]
  readonly blocks: Block[] = []
  private readonly surnameBlock: Int32Array
  private readonly prefixBlock: Int32Array
  /** The window sub-blocks of a member of a large surname block: first and shifted, or none. */
  private readonly windowOf: Int32Array
  private readonly shiftedOf: Int32Array
  /** Block per parent: a large tree has as many as persons, too many for one plain map to grow without stopping the page. */
  private readonly parentBlock = new KeyOrderedMap<number>()
  /** Per block: whether it is compared as one group. */
  private whole = new Uint8Array(0)
  /** Per block: whether it is left out. */
  private leftOut = new Uint8Array(0)

  private constructor(readonly profiles: readonly DuplicateProfile[]) {
    const count = profiles.length
    this.years = new Array<number | null>(count).fill(null)
    this.surnameBlock = new Int32Array(count).fill(none)
    this.prefixBlock = new Int32Array(count).fill(none)
    this.windowOf = new Int32Array(count).fill(none)
    this.shiftedOf = new Int32Array(count).fill(none)
  }

  /** The blocks of the profiles, made in steps: a large tree's take longer than a frame. */
  static *of(profiles: readonly DuplicateProfile[], lookup: NameVariantLookup): Steps<Blocking> {
    const blocking = new Blocking(profiles)
    yield* blocking.make(lookup)
    return blocking
  }

  // The members of all blocks sit in one typed array, block after block, rather than in
  // an array per block: a million persons make millions of blocks.
  private *make(lookup: NameVariantLookup): Steps<void> {
    const { profiles } = this
    const surnames = new Map<string, number>()
    const prefixes = new Map<string, number>()
    const kinds: number[] = []
    const sizes: number[] = []
    const place = (keys: Map<string, number>, key: string, kind: number) => {
      let at = keys.get(key)
      if (at === undefined) {
        keys.set(key, (at = kinds.length))
        kinds.push(kind)
        sizes.push(0)
      }
      sizes[at]++
      return at
    }
    for (let member = 0; member < profiles.length; member++) {
      const profile = profiles[member]
      this.years[member] = birthYearOf(profile)
      if (profile.surname) this.surnameBlock[member] = place(surnames, lookup('surname', profile.surname), SURNAME)
      // A prefix is four letters long: with the initial after it the key is unique.
      if (profile.surname.length >= 4) this.prefixBlock[member] = place(prefixes, profile.surname.slice(0, 4) + profile.firstGiven.slice(0, 1), PREFIX)
      for (const parent of profile.parents) place(this.parentBlock, parent, PARENT)
      if (stepEnds(member)) yield
    }
    const count = kinds.length
    const starts = new Int32Array(count + 1)
    for (let at = 0; at < count; at++) starts[at + 1] = starts[at] + sizes[at]
    const members = new Int32Array(starts[count])
    const filled = starts.slice(0, count)
    for (let member = 0; member < profiles.length; member++) {
      if (this.surnameBlock[member] !== none) members[filled[this.surnameBlock[member]]++] = member
      if (this.prefixBlock[member] !== none) members[filled[this.prefixBlock[member]]++] = member
      for (const parent of profiles[member].parents) members[filled[this.parentBlock.get(parent)!]++] = member
      if (stepEnds(member)) yield
    }
    this.whole = new Uint8Array(count)
    this.leftOut = new Uint8Array(count)
    for (let at = 0; at < count; at++) {
      const large = sizes[at] > largeBlock
      this.leftOut[at] = kinds[at] === PREFIX && large ? 1 : 0
      this.whole[at] = kinds[at] === PARENT || !large ? 1 : 0
      if (sizes[at] >= 2 && !this.leftOut[at]) {
        const list = members.subarray(starts[at], starts[at + 1])
        this.blocks.push({ at, siblings: kinds[at] === PARENT, groups: this.whole[at] ? [list] : this.windows(list) })
      }
      if (stepEnds(at)) yield
    }
  }

  /**
   * A large surname block cut by initial and six-year window of birth; a member with a
   * birth year also joins the window shifted by three years, so neighbouring windows overlap.
   */
  private windows(list: ArrayLike<number>): number[][] {
    const groupOf = new Map<string, number>()
    const groups: number[][] = []
    const put = (key: string, member: number) => {
      let group = groupOf.get(key)
      if (group === undefined) {
        groupOf.set(key, (group = groups.length))
        groups.push([])
      }
      groups[group].push(member)
      return group
    }
    for (let i = 0; i < list.length; i++) {
      const member = list[i]
      const initial = this.profiles[member].firstGiven.slice(0, 1)
      const year = this.years[member]
      if (year === null) {
        this.windowOf[member] = put(`${initial}|?`, member)
        continue
      }
      const window = Math.floor(year / windowYears)
      const shifted = Math.floor((year + windowYears / 2) / windowYears)
      this.windowOf[member] = put(`${initial}|${window}`, member)
      if (shifted !== window) this.shiftedOf[member] = put(`${initial}|${shifted}`, member)
    }
    return groups
  }

  /** Whether the two members met before group `group` of block `at`: in an earlier block, or an earlier window of this one. */
  metEarlier(a: number, b: number, at: number, group: number): boolean {
    const earlier = (block: number, inBlock: number) => block < at || (block === at && inBlock < group)
    const surname = this.surnameBlock[a]
    if (surname !== none && surname === this.surnameBlock[b]) {
      if (this.whole[surname]) {
        if (earlier(surname, 0)) return true
      } else {
        for (const window of [this.windowOf[a], this.shiftedOf[a]]) {
          if (window !== none && (window === this.windowOf[b] || window === this.shiftedOf[b]) && earlier(surname, window)) return true
        }
      }
    }
    const prefix = this.prefixBlock[a]
    if (prefix !== none && prefix === this.prefixBlock[b] && !this.leftOut[prefix] && earlier(prefix, 0)) return true
    const parentsOfB = this.profiles[b].parents
    for (const parent of this.profiles[a].parents) if (parentsOfB.has(parent) && earlier(this.parentBlock.get(parent)!, 0)) return true
    return false
  }
}

/** Every pair (i < j) of places in a group of `size`, in member order; a step after each member's pairs. */
export function* eachPair(size: number, visit: (i: number, j: number) => void): Steps<void> {
  for (let i = 0; i < size; i++) {
    for (let j = i + 1; j < size; j++) visit(i, j)
    yield
  }
}

/**
 * The pairs (i < j, by place in the group, in member order) a block outside the
 * siblings scores: those with a member of unknown birth year and those born at most the
 * year gap apart, found along the members sorted by year, so a group costs about its
 * near pairs. A step after each member's pairs.
 */
export function* eachNearPair(group: ArrayLike<number>, years: readonly (number | null)[], visit: (i: number, j: number) => void): Steps<void> {
  const undated: number[] = []
  const dated: { at: number; year: number }[] = []
  for (let at = 0; at < group.length; at++) {
    const year = years[group[at]]
    if (year === null) undated.push(at)
    else dated.push({ at, year })
  }
  // Stable: members of one year stay in member order.
  dated.sort((x, y) => x.year - y.year)
  const sortedPlace = new Int32Array(group.length)
  dated.forEach(({ at }, place) => (sortedPlace[at] = place))
  let undatedAfter = 0
  const partners: number[] = []
  for (let i = 0; i < group.length; i++) {
    while (undatedAfter < undated.length && undated[undatedAfter] <= i) undatedAfter++
    const year = years[group[i]]
    if (year === null) {
      for (let j = i + 1; j < group.length; j++) visit(i, j)
      yield
      continue
    }
    partners.length = 0
    for (let u = undatedAfter; u < undated.length; u++) partners.push(undated[u])
    const place = sortedPlace[i]
    for (let d = place - 1; d >= 0 && year - dated[d].year <= maxYearGap; d--) if (dated[d].at > i) partners.push(dated[d].at)
    for (let d = place + 1; d < dated.length && dated[d].year - year <= maxYearGap; d++) if (dated[d].at > i) partners.push(dated[d].at)
    partners.sort((x, y) => x - y)
    for (const j of partners) visit(i, j)
    yield
  }
}
