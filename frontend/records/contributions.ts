// What the records room adds: the person list's keys, which the engine keeps.
import { defineContributions } from '@/shell/contributions/contributions'
import './persons/listKeyUpkeep'

export default defineContributions({})
