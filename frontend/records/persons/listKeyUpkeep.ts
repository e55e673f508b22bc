// The engine keeps the person list's keys with every batch that writes persons, names,
// a person's facts, places or parent links, and a view of an earlier moment keeps them
// too, as its person list reads them.
import { derivedRows } from '@/tree/derivedRows'
import { factOwnersOfRows, personDateKeyStatements } from './dateKeys'
import { personListKeyRebuildStatements, personListKeyStatements, personsOfRows } from './listKeys'
import { personOrderKeyStatements } from './orderKeys'

derivedRows.contribute('persons.listKeys', {
  update: (rows) => {
    const persons = new Set(personsOfRows(rows))
    return [
      ...personOrderKeyStatements(rows),
      ...personDateKeyStatements(factOwnersOfRows(rows).filter((id) => !persons.has(id))),
      ...personListKeyStatements([...persons]),
    ]
  },
  rebuild: personListKeyRebuildStatements,
  readInViews: true,
}, 'records')
