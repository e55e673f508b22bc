// What the persons' records add for the rooms they build on: the names beside changes.
import { defineContributions } from '@/shell/contributions/contributions'
import { personDisplayNames } from './persons/queries/personSummaries'

export default defineContributions({
  slots: { 'versions.personNames': [personDisplayNames] },
})
