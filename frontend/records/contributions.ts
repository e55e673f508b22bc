// What the records room adds for the rooms it builds on: the person list's keys, which the
// engine keeps, and the names beside changes.
import { defineContributions } from '@/shell/contributions/contributions'
import './persons/listKeyUpkeep'
import { personDisplayNames } from './persons/queries/personSummaries'

export default defineContributions({
  slots: { 'versions.personNames': [personDisplayNames] },
})
