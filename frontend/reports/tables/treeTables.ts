// The four tables of a tree for spreadsheets, as plain texts: one row per person, per
// fact, per witness and per note, with the privacy filter already applied as each
// person's display state. Only fully shown persons have facts, witnesses and notes.
import { dateText, privateLabel } from '../document/personText'
import { inLocale, type ReportSettings } from '../settings/reportSettings'
import type { ReportFact, ReportPerson } from '../view/reportPerson'

type Settings = Pick<ReportSettings, 'locale' | 'dateStyle'>

export interface TreeTable {
  fileName: string
  head: string[]
  rows: string[][]
}

type Titles = readonly (readonly [nl: string, en: string])[]

const titles = {
  persons: [['Id', 'Id'], ['Achternaam', 'Surname'], ['Voornamen', 'Given names'], ['Geslacht', 'Sex'], ['Geboren', 'Born'], ['Geboorteplaats', 'Birth place'], ['Overleden', 'Died']],
  facts: [['Persoon', 'Person'], ['Feit', 'Fact'], ['Datum', 'Date'], ['Plaats', 'Place'], ['Omschrijving', 'Description'], ['Zekerheid', 'Certainty']],
  witnesses: [['Getuige (rol)', 'Witness (role)'], ['Bij persoon', 'For person'], ['Feit', 'Fact'], ['Datum', 'Date']],
  notes: [['Persoon', 'Person'], ['Bij', 'About'], ['Tekst', 'Text']],
} satisfies Record<string, Titles>

const headOf = (settings: Settings, pairs: Titles) => pairs.map(([nl, en]) => inLocale(settings, nl, en))

function personRow(settings: Settings, person: ReportPerson): string[] {
  const full = person.hidden === 'none'
  const named = full || person.hidden === 'name'
  return [
    person.id,
    person.hidden === 'label' ? privateLabel(settings) : person.surname,
    named ? person.given : '',
    full ? person.sex : '',
    full ? dateText(settings, person.birth) : '',
    full ? person.birthPlace : '',
    full ? dateText(settings, person.death) : '',
  ]
}

/** The person's own facts, then those of the person's partner relations. */
const factsWithPartnerFacts = (person: ReportPerson): ReportFact[] => [...person.facts, ...person.partners.flatMap((partner) => partner.facts)]

/** `persons`: in the order of the tables, without omitted persons. */
export function treeTables(settings: Settings, persons: readonly ReportPerson[]): TreeTable[] {
  const shown = persons.filter((person) => person.hidden === 'none')
  const personLabel = inLocale(settings, 'Persoon', 'Person')
  return [
    { fileName: 'personen.csv', head: headOf(settings, titles.persons), rows: persons.map((person) => personRow(settings, person)) },
    {
      fileName: 'feiten.csv',
      head: headOf(settings, titles.facts),
      rows: shown.flatMap((person) => person.facts.map((fact) => [person.listName, fact.label, fact.dateText, fact.place, fact.description, String(fact.certainty)])),
    },
    {
      fileName: 'getuigen.csv',
      head: headOf(settings, titles.witnesses),
      rows: shown.flatMap((person) => factsWithPartnerFacts(person).flatMap((fact) => fact.witnesses.map((witness) => [witness, person.listName, fact.label, fact.dateText]))),
    },
    {
      fileName: 'notities.csv',
      head: headOf(settings, titles.notes),
      rows: shown.flatMap((person) => [
        ...person.noteTexts.map((text) => [person.listName, personLabel, text]),
        ...person.facts.flatMap((fact) => fact.noteTexts.map((text) => [person.listName, fact.label, text])),
      ]),
    },
  ]
}
