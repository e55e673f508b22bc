// A GEDCOM 5.5.1 file of many persons, for tests and the import benchmark: each
// person has a name, birth, death, occupation, note and citation; every two
// consecutive persons form a family whose children are the next two.

const GIVEN = ['Jan', 'Pieter', 'Klaas', 'Hendrik', 'Maria', 'Anna', 'Grietje', 'Trijntje']
const SURNAMES = ['Jansen', 'de Vries', 'van Dijk', 'Bakker', 'Visser', 'Smit', 'Meijer', 'de Boer']
const PLACES = ['Leiden, Zuid-Holland, Nederland', 'Amsterdam, Noord-Holland, Nederland', 'Sneek, Friesland, Nederland']
const MONTHS = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC']

export interface ManyPersonsCounts {
  persons: number
  families: number
}

export function manyPersonsCounts(persons: number): ManyPersonsCounts {
  return { persons, families: Math.floor(persons / 2) }
}

/** The file in pieces of a record or so each, so that a file of hundreds of megabytes is written without being one text. */
export function* manyPersonsGedcomParts(persons: number): Generator<string> {
  const { families } = manyPersonsCounts(persons)
  yield ['0 HEAD', '1 SOUR TEST', '1 GEDC', '2 VERS 5.5.1', '2 FORM LINEAGE-LINKED', '1 CHAR UTF-8', ''].join('\n')
  yield ['0 @S1@ SOUR', '1 TITL Burgerlijke stand', '1 REPO @R1@', '0 @R1@ REPO', '1 NAME Regionaal archief', ''].join('\n')
  for (let i = 0; i < persons; i++) {
    const male = i % 2 === 0
    const given = GIVEN[(i % 4) + (male ? 0 : 4)]
    const year = 1700 + (i % 250)
    const out = [
      `0 @I${i}@ INDI`,
      `1 NAME ${given} /${SURNAMES[i % SURNAMES.length]}/`,
      `1 SEX ${male ? 'M' : 'F'}`,
      '1 BIRT',
      `2 DATE ${(i % 28) + 1} ${MONTHS[i % 12]} ${year}`,
      `2 PLAC ${PLACES[i % PLACES.length]}`,
      '1 DEAT',
      `2 DATE ABT ${year + 60}`,
      `2 PLAC ${PLACES[(i + 1) % PLACES.length]}`,
      '1 OCCU landbouwer',
      '1 SOUR @S1@',
      `2 PAGE Akte ${i}`,
      `1 NOTE Persoon ${i}`,
      '2 CONT tweede regel',
    ]
    const family = Math.floor(i / 2)
    if (family < families) out.push(`1 FAMS @F${family}@`)
    const parents = Math.floor(i / 2) - 1
    if (parents >= 0 && parents < families) out.push(`1 FAMC @F${parents}@`)
    out.push('')
    yield out.join('\n')
  }
  for (let f = 0; f < families; f++) {
    const out = [`0 @F${f}@ FAM`, `1 HUSB @I${2 * f}@`, `1 WIFE @I${2 * f + 1}@`, '1 MARR', `2 DATE ${1720 + (f % 250)}`]
    for (const child of [2 * f + 2, 2 * f + 3]) if (child < persons) out.push(`1 CHIL @I${child}@`)
    out.push('')
    yield out.join('\n')
  }
  yield '0 TRLR\n'
}

export function manyPersonsGedcom(persons: number): string {
  return [...manyPersonsGedcomParts(persons)].join('')
}
