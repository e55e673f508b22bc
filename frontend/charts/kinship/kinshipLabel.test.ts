import { describe, expect, it } from 'vitest'
import type { KinshipSex } from './kinshipGraph'
import { kinshipLabel } from './kinshipLabel'

// up, down, sex of b, full, Dutch, English: each rule on both sides of where its words change.
const table: [number, number, KinshipSex, boolean, string, string][] = [
  [0, 0, 'M', true, 'dezelfde persoon', 'same person'],
  [1, 0, 'M', true, 'vader', 'father'],
  [1, 0, 'U', true, 'ouder', 'parent'],
  [2, 0, 'F', true, 'grootmoeder', 'grandmother'],
  [3, 0, 'M', true, 'overgrootvader', 'great-grandfather'],
  [4, 0, 'U', true, 'betovergrootouder', '2x great-grandparent'],
  [5, 0, 'M', true, 'voorouder (5 generaties)', '3x great-grandfather'],
  [5, 0, 'F', true, 'voorouder (5 generaties)', '3x great-grandmother'],
  [0, 1, 'F', true, 'dochter', 'daughter'],
  [0, 2, 'U', true, 'kleinkind', 'grandchild'],
  [0, 3, 'M', true, 'achterkleinzoon', 'great-grandson'],
  [0, 4, 'M', true, 'nakomeling (4 generaties)', '2x great-grandson'],
  [1, 1, 'M', true, 'broer', 'brother'],
  [1, 1, 'F', true, 'zus', 'sister'],
  [1, 1, 'U', true, 'broer of zus', 'sibling'],
  [1, 1, 'M', false, 'halfbroer', 'half-brother'],
  [1, 1, 'U', false, 'halfbroer of zus', 'half-sibling'],
  [1, 2, 'M', true, 'neef', 'nephew'],
  [1, 2, 'U', true, 'neef of nicht', 'nephew or niece'],
  [1, 3, 'M', true, 'achterneef', '1x great-nephew'],
  [1, 3, 'U', true, 'achterneef of achternicht', '1x great-nephew or niece'],
  [1, 4, 'F', true, 'nicht (3 generaties)', '2x great-niece'],
  [1, 2, 'F', false, 'half-nicht', 'half-niece'],
  [2, 1, 'F', true, 'tante', 'aunt'],
  [3, 1, 'M', true, 'oudoom', '1x great-uncle'],
  [3, 1, 'U', true, 'oudoom of oudtante', '1x great-uncle or aunt'],
  [4, 1, 'M', true, 'oom (3 generaties)', '2x great-uncle'],
  [2, 1, 'M', false, 'half-oom', 'half-uncle'],
  [2, 2, 'M', true, 'volle neef', '1st cousin'],
  [2, 3, 'M', true, 'volle neef, 1× verwijderd', '1st cousin, 1x removed'],
  [2, 4, 'U', true, 'volle neef of nicht, 2× verwijderd', '1st cousin, 2x removed'],
  [3, 3, 'F', true, 'tweede nicht', '2nd cousin'],
  [4, 4, 'M', true, 'derde neef', '3rd cousin'],
  [5, 5, 'M', true, 'vierde neef', '4th cousin'],
  [7, 7, 'M', true, 'zesde neef', '6th cousin'],
  [8, 8, 'M', true, '7e neef', '7th cousin'],
  [12, 12, 'F', true, '11e nicht', '11th cousin'],
  [3, 2, 'M', false, 'half-volle neef, 1× verwijderd', 'half-1st cousin, 1x removed'],
]

describe('kinshipLabel', () => {
  it.each(table)('up %i, down %i, sex %s, full %s: %s / %s', (up, down, sex, full, dutch, english) => {
    expect(kinshipLabel(up, down, sex, 'nl', full)).toEqual({ label: dutch, degree: up + down })
    expect(kinshipLabel(up, down, sex, 'en', full)).toEqual({ label: english, degree: up + down })
  })

  it('speaks English in every locale but Dutch', () => {
    expect(kinshipLabel(1, 0, 'M', 'fy').label).toBe('father')
  })
})
