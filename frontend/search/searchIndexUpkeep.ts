// The engine keeps the full-text index with every batch that writes the records it holds.
import { derivedRows } from '@/tree/derivedRows'
import { searchIndexRebuildStatements, searchIndexUpdateStatements } from './searchIndexStatements'

derivedRows.contribute('search.index', {
  update: searchIndexUpdateStatements,
  rebuild: searchIndexRebuildStatements,
  readInViews: false,
}, 'search')
