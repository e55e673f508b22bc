// The engine keeps the person list's keys with every batch that writes persons or names,
// and a view of an earlier moment keeps them too, as its person list reads them.
import { derivedRows } from '@/tree/derivedRows'
import { personListKeyRebuildStatements, personListKeyStatements, personsOfRows } from './listKeys'

derivedRows.contribute('persons.listKeys', {
  update: (rows) => personListKeyStatements(personsOfRows(rows)),
  rebuild: personListKeyRebuildStatements,
  readInViews: true,
}, 'records')
