// The name of a blood relationship in Dutch or English, from the generations between
// each person and their nearest common ancestor. Every locale other than `nl` is English.
import type { KinshipSex } from './kinshipGraph'

export type KinshipLocale = 'nl' | 'en'

export interface KinshipName {
  label: string
  degree: number
}

/** One word per sex: man, woman, unknown. */
type Words = readonly [string, string, string]

const pick = (words: Words, sex: KinshipSex) => words[sex === 'M' ? 0 : sex === 'F' ? 1 : 2]

const nl = {
  parent: [['vader', 'moeder', 'ouder'], ['grootvader', 'grootmoeder', 'grootouder'], ['overgrootvader', 'overgrootmoeder', 'overgrootouder'], ['betovergrootvader', 'betovergrootmoeder', 'betovergrootouder']],
  child: [['zoon', 'dochter', 'kind'], ['kleinzoon', 'kleindochter', 'kleinkind'], ['achterkleinzoon', 'achterkleindochter', 'achterkleinkind']],
  sibling: ['broer', 'zus', 'broer of zus'],
  nephew: [['neef', 'nicht', 'neef of nicht'], ['achterneef', 'achternicht', 'achterneef of achternicht']],
  uncle: [['oom', 'tante', 'oom of tante'], ['oudoom', 'oudtante', 'oudoom of oudtante']],
  cousin: ['neef', 'nicht', 'neef of nicht'],
} satisfies Record<string, Words | Words[]>

const en = {
  parent: ['father', 'mother', 'parent'],
  grandparent: ['grandfather', 'grandmother', 'grandparent'],
  child: ['son', 'daughter', 'child'],
  grandchild: ['grandson', 'granddaughter', 'grandchild'],
  sibling: ['brother', 'sister', 'sibling'],
  nephew: ['nephew', 'niece', 'nephew or niece'],
  uncle: ['uncle', 'aunt', 'uncle or aunt'],
} satisfies Record<string, Words>

const dutchOrdinals = ['volle', 'tweede', 'derde', 'vierde', 'vijfde', 'zesde']

function englishOrdinal(n: number): string {
  const suffix = n === 1 ? 'st' : n === 2 ? 'nd' : n === 3 ? 'rd' : 'th'
  return `${n}${suffix}`
}

/** "great-" for three generations, "2x great-" for four, and so on. */
function englishGreat(g: number, word: string): string {
  if (g === 3) return `great-${word}`
  return `${g - 2}x great-${word}`
}

/** Nephews and uncles: the word for g = 2, then "1x great-" for 3, "2x great-" for 4. */
function englishRemoved(g: number, word: string): string {
  return g === 2 ? word : `${g - 2}x great-${word}`
}

function dutchLabel(up: number, down: number, sex: KinshipSex, full: boolean): string {
  const half = full ? '' : 'half-'
  if (up === 0 && down === 0) return 'dezelfde persoon'
  if (down === 0) return up <= 4 ? pick(nl.parent[up - 1], sex) : `voorouder (${up} generaties)`
  if (up === 0) return down <= 3 ? pick(nl.child[down - 1], sex) : `nakomeling (${down} generaties)`
  if (up === 1 && down === 1) return `${full ? '' : 'half'}${pick(nl.sibling, sex)}`
  if (up === 1) return half + (down <= 3 ? pick(nl.nephew[down - 2], sex) : `${pick(nl.nephew[0], sex)} (${down - 1} generaties)`)
  if (down === 1) return half + (up <= 3 ? pick(nl.uncle[up - 2], sex) : `${pick(nl.uncle[0], sex)} (${up - 1} generaties)`)
  const c = Math.min(up, down) - 1
  const r = Math.abs(up - down)
  const ordinal = c <= dutchOrdinals.length ? dutchOrdinals[c - 1] : `${c}e`
  return `${half}${ordinal} ${pick(nl.cousin, sex)}${r > 0 ? `, ${r}× verwijderd` : ''}`
}

function englishLabel(up: number, down: number, sex: KinshipSex, full: boolean): string {
  const half = full ? '' : 'half-'
  if (up === 0 && down === 0) return 'same person'
  if (down === 0) return up === 1 ? pick(en.parent, sex) : up === 2 ? pick(en.grandparent, sex) : englishGreat(up, pick(en.grandparent, sex))
  if (up === 0) return down === 1 ? pick(en.child, sex) : down === 2 ? pick(en.grandchild, sex) : englishGreat(down, pick(en.grandchild, sex))
  if (up === 1 && down === 1) return half + pick(en.sibling, sex)
  if (up === 1) return half + englishRemoved(down, pick(en.nephew, sex))
  if (down === 1) return half + englishRemoved(up, pick(en.uncle, sex))
  const c = Math.min(up, down) - 1
  const r = Math.abs(up - down)
  return `${half}${englishOrdinal(c)} cousin${r > 0 ? `, ${r}x removed` : ''}`
}

/** What b is to a: `up` generations from a to the common ancestor, `down` from it to b, `sex` b's. */
export function kinshipLabel(up: number, down: number, sex: KinshipSex, locale: string, full = true): KinshipName {
  const label = locale === 'nl' ? dutchLabel(up, down, sex, full) : englishLabel(up, down, sex, full)
  return { label, degree: up + down }
}
