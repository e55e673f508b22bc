// What the record conversions of one Gramps file share.

import type { CountedWarnings } from '../countedWarnings'
import type { GrampsParts, GrampsWarning } from './grampsParts'
import type { XmlElement } from './grampsXml'

export interface GrampsContext {
  parts: GrampsParts
  warnings: CountedWarnings<GrampsWarning>
  /** Handle to xref id, for the records that become GEDCOM records. */
  xrefs: Map<string, string>
  tags: Map<string, XmlElement>
  /** Events a principal or a family refers to: they become facts there. */
  placedEvents: Set<string>
}
