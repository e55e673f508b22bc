// Daitch–Mokotoff Soundex with one code per letter group, so that names which sound
// alike (Jansen, Janssen) share a six-digit code.
import { foldText } from '@/records/names'

/** Codes of a letter group: at the word's start, before a vowel, anywhere else ('' codes nothing). */
type GroupCodes = readonly [start: string, beforeVowel: string, other: string]

const codeRows: [groups: string, codes: GroupCodes][] = [
  ['AI AJ AY EI EJ EY OI OJ OY UI UJ UY', ['0', '1', '']],
  ['AU', ['0', '7', '']],
  ['A E I O UE U', ['0', '', '']],
  ['B FB F PF PH P V W', ['7', '7', '7']],
  ['CHS KS X', ['5', '54', '54']],
  ['CH CK C G KH K Q', ['5', '5', '5']],
  [
    'CSZ CZS CZ CS DRZ DRS DSH DSZ DZH DZS DS DZ SCH SH SZ S TTSCH TTSZ TSCH TTCH TCH TTS TTZ TSH TSZ TRZ TRS TZS TS TC TZ ZSCH ZSH ZH ZS Z',
    ['4', '4', '4'],
  ],
  ['DT D TH T', ['3', '3', '3']],
  ['EU', ['1', '1', '']],
  ['H', ['5', '5', '']],
  ['IA IE IO IU Y', ['1', '', '']],
  ['J', ['1', '1', '1']],
  ['L', ['8', '8', '8']],
  ['MN NM', ['66', '66', '66']],
  ['M N', ['6', '6', '6']],
  ['RZ RS', ['94', '94', '94']],
  ['R', ['9', '9', '9']],
  ['SCHTSCH SCHTSH SCHTCH SHTCH SHCH SHTSH STCH STSCH STRZ STRS STSH SC SZCZ SZCS ZDZH ZHDZH ZDZ', ['2', '4', '4']],
  ['SCHT SCHD SHT SHD ST SZT SZD SD ZD', ['2', '43', '43']],
]

const codesOf = new Map<string, GroupCodes>(codeRows.flatMap(([groups, codes]) => groups.split(' ').map((group) => [group, codes] as const)))
const longestGroup = 7
const vowels = new Set('AEIOUY')
const codeLength = 6
const doubledAlways = '66'

function groupAt(letters: string, start: number): { length: number; codes: GroupCodes } {
  for (let length = Math.min(longestGroup, letters.length - start); length > 1; length--) {
    const codes = codesOf.get(letters.slice(start, start + length))
    if (codes) return { length, codes }
  }
  // Every letter A to Z is a group of its own.
  return { length: 1, codes: codesOf.get(letters[start])! }
}

/** The six-digit code of the word; a word without letters a to z codes 000000. */
export function daitchMokotoff(word: string): string {
  const letters = foldText(word).replace(/[^a-z]/g, '').toUpperCase()
  let digits = ''
  let previous: string | null = null
  for (let at = 0; at < letters.length && digits.length < codeLength; ) {
    const { length, codes } = groupAt(letters, at)
    const next = letters[at + length]
    const code = at === 0 ? codes[0] : next !== undefined && vowels.has(next) ? codes[1] : codes[2]
    if (code !== '' && (code !== previous || code === doubledAlways)) digits += code
    previous = code
    at += length
  }
  return digits.slice(0, codeLength).padEnd(codeLength, '0')
}
