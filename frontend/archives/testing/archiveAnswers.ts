// Small answers of the archive as its records interface describes them, for tests.
import type { ArchiveRecord } from '../archiveRecord'

/** One baptism in Leeuwarden naming a child and two godparents, one entry per person. */
export const baptismSearch = {
  response: {
    number_found: 1,
    docs: [
      {
        identifier: 'a1b2',
        archive_code: 'frl',
        archive: 'Historisch Centrum Leeuwarden',
        url: 'https://www.openarchieven.nl/frl:a1b2',
        eventtype: 'Doop',
        sourcetype: 'DTB Dopen',
        eventdate: { year: 1849, month: 3, day: 7 },
        eventplace: ['Leeuwarden'],
        personname: 'Jan Visser',
        relationtype: 'Dopeling',
      },
      { identifier: 'a1b2', archive_code: 'frl', personname: 'Anna de Vries', relationtype: 'Getuige' },
      { identifier: 'a1b2', archive_code: 'frl', personname: 'Pieter Visser', relationtype: 'Vader' },
    ],
  },
}

/** The same baptism as the show path answers it. */
export const baptismShow = {
  Event: { EventType: 'Doop', EventDate: { Year: 1849, Month: 3, Day: 7 }, EventPlace: { Place: 'Leeuwarden' } },
  Person: [
    { '@pid': 'P1', PersonName: { PersonNameFirstName: 'Jan', PersonNameLastName: 'Visser' }, Age: { PersonAgeLiteral: '3 dagen' } },
    { '@pid': 'P2', PersonName: { PersonNameFirstName: 'Anna', PersonNamePrefixLastName: 'de', PersonNameLastName: 'Vries' } },
    { '@pid': 'P3', PersonName: { PersonNameFirstName: 'Pieter', PersonNameLastName: 'Visser' }, Profession: 'bakker', BirthPlace: { Place: 'Dokkum' } },
  ],
  RelationEP: [
    { PersonKeyRef: 'P1', RelationType: 'Kind' },
    { PersonKeyRef: 'P2', RelationType: 'Getuige' },
    { PersonKeyRef: 'P3', RelationType: 'Vader' },
  ],
  Source: { SourceType: 'DTB Dopen', SourceReference: { DocumentNumber: '12', Book: 'DTB 3', Folio: '4v' } },
}

export function searchRecord(more: Partial<ArchiveRecord> = {}): ArchiveRecord {
  return {
    archive: 'openarchives',
    holder: 'Historisch Centrum Leeuwarden',
    holderCode: 'frl',
    id: 'a1b2',
    url: 'https://www.openarchieven.nl/frl:a1b2',
    type: 'Doop',
    sourceType: 'DTB Dopen',
    date: { year: 1849, month: 3, day: 7 },
    place: 'Leeuwarden',
    persons: [{ name: 'Jan Visser', role: 'Dopeling' }],
    roles: ['Dopeling'],
    reference: null,
    full: false,
    ...more,
  }
}
