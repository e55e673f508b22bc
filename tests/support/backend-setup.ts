// Each backend test file gets the features composed as at start in the app: the engine
// and the stores rely on what the rooms fill in (the derived rows the engine keeps, the
// proposal kinds, the reviewer of duplicate pairs, the current person).
import { composeFeatures } from '@/shell/composition'

composeFeatures()
