// A Gramps XML file of many persons, for tests: each person has a name and a birth
// event at one of a few places; every two consecutive persons form a family.

const PROLOGUE =
  '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE database PUBLIC "-//Gramps//DTD Gramps XML 1.7.1//EN"\n"http://gramps-project.org/xml/1.7.1/grampsxml.dtd">\n'
const PLACES = ['Leiden', 'Amsterdam', 'Sneek']

export function manyPersonsGramps(persons: number): string {
  const people: string[] = []
  const events: string[] = []
  const families: string[] = []
  for (let i = 0; i < persons; i++) {
    people.push(
      `    <person handle="_p${i}" change="1700000000" id="I${i}">\n      <gender>${i % 2 ? 'F' : 'M'}</gender>\n` +
        `      <name type="Birth Name"><first>Jan &amp; Piet</first><surname>Jansen${i % 100}</surname></name>\n` +
        `      <eventref hlink="_e${i}" role="Primary"/>\n    </person>\n`,
    )
    events.push(
      `    <event handle="_e${i}" change="1700000000" id="E${i}">\n      <type>Birth</type>\n      <dateval val="${1700 + (i % 250)}-05-01"/>\n      <place hlink="_l${i % PLACES.length}"/>\n    </event>\n`,
    )
    if (i % 2 === 1) families.push(`    <family handle="_f${i}" id="F${i}"><rel type="Married"/><father hlink="_p${i - 1}"/><mother hlink="_p${i}"/></family>\n`)
  }
  const places = PLACES.map((name, i) => `    <placeobj handle="_l${i}" id="P${i}" type="City">\n      <pname value="${name}"/>\n    </placeobj>\n`)
  return (
    `${PROLOGUE}<database xmlns="http://gramps-project.org/xml/1.7.1/">\n  <header><created date="2024-05-01" version="5.2.2"/></header>\n` +
    `  <events>\n${events.join('')}  </events>\n  <people>\n${people.join('')}  </people>\n  <families>\n${families.join('')}  </families>\n` +
    `  <places>\n${places.join('')}  </places>\n</database>\n`
  )
}
