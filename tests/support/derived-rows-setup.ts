// The engine's derived rows as the app registers them at start: the tests that run the
// real engine here have no composition of the features.
import '@/search/searchIndexUpkeep'
import '@/records/persons/listKeyUpkeep'
