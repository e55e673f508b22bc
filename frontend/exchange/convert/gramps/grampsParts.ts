// The building blocks of the Gramps conversion: pointers, changes, references,
// dates, places, citations, events and names as GEDCOM lines.

import { isoDateToGedcom, nodeSpec, toXref, type NodeChild, type NodeSpec } from '../../gedcom'
import type { CountedWarnings } from '../countedWarnings'
import { EVENT_ROLES, lookup, NAME_TYPES } from './grampsTables'
import { childrenNamed, firstNamed, keepElement, unmappedParts, type XmlElement } from './grampsXml'

export type GrampsWarning =
  | 'gramps-date'
  | 'gramps-date-quality'
  | 'gramps-confidence'
  | 'gramps-event-role'
  | 'gramps-gender'
  | 'gramps-family-type'
  | 'gramps-child-relation'

const DATE_ELEMENTS = ['dateval', 'daterange', 'datespan', 'datestr']
const DATE_ATTRIBUTES = ['val', 'start', 'stop', 'type', 'quality']
const TYPE_QUALIFIERS: Readonly<Record<string, string>> = { before: 'BEF', after: 'AFT', about: 'ABT' }
const QUALITY_QUALIFIERS: Readonly<Record<string, string>> = { estimated: 'EST', calculated: 'CAL' }
const COORDINATE = /^-?\d+(\.\d+)?$/
const PRINCIPAL_ROLES = new Set(['primary', 'bride', 'groom'])
const ROLES_WITHOUT_LINE = new Set(['primary', 'family', 'bride', 'groom'])
const PLAIN_DERIVATIONS = new Set(['', 'unknown', 'inherited', 'given', 'taken'])

export const roleOf = (eventref: XmlElement) => eventref.attrs.role ?? 'Primary'
export const isPrincipal = (eventref: XmlElement) => PRINCIPAL_ROLES.has(roleOf(eventref).toLowerCase())
export const needsRoleLine = (eventref: XmlElement) => !ROLES_WITHOUT_LINE.has(roleOf(eventref).toLowerCase())

interface ConvertedDate {
  date: NodeChild
  /** The date element itself when the GEDCOM date lost part of it. */
  carried: NodeChild
}

function pad(value: number): string {
  return String(value).padStart(2, '0')
}

export class GrampsParts {
  readonly usedEvents = new Set<string>()
  readonly usedPlaces = new Set<string>()
  readonly usedCitations = new Set<string>()
  /** Notes pointed to by a note reference, not only through a citation. */
  readonly referencedNotes = new Set<string>()
  /** Role lines of persons other than the principals, per event handle. */
  readonly roleLines = new Map<string, NodeSpec[]>()

  constructor(
    readonly index: { events: Map<string, XmlElement>; places: Map<string, XmlElement>; citations: Map<string, XmlElement>; notes: Map<string, XmlElement> },
    private readonly xrefs: Map<string, string>,
    private readonly warnings: CountedWarnings<GrampsWarning>,
  ) {}

  pointer(handle: string | undefined): string | undefined {
    const xref = handle === undefined ? undefined : this.xrefs.get(handle)
    return xref === undefined ? undefined : toXref(xref)
  }

  change(element: XmlElement): NodeChild {
    const seconds = Number(element.attrs.change)
    if (!seconds || !Number.isFinite(seconds)) return null
    const time = new Date(seconds * 1000)
    if (Number.isNaN(time.getTime())) return null
    const date = isoDateToGedcom(`${time.getUTCFullYear()}-${pad(time.getUTCMonth() + 1)}-${pad(time.getUTCDate())}`)
    if (date === null) return null
    const clock = `${pad(time.getUTCHours())}:${pad(time.getUTCMinutes())}:${pad(time.getUTCSeconds())}`
    return nodeSpec('CHAN', null, [nodeSpec('DATE', date, [nodeSpec('TIME', clock)])])
  }

  privacy(element: XmlElement): NodeChild {
    return element.attrs.private === '1' && nodeSpec('RESN', 'privacy')
  }

  noteReferences(element: XmlElement): NodeSpec[] {
    return childrenNamed(element, 'noteref').map((reference) => {
      const pointer = this.pointer(reference.attrs.hlink)
      if (pointer === undefined) return keepElement(reference)
      this.referencedNotes.add(reference.attrs.hlink)
      return nodeSpec('NOTE', pointer)
    })
  }

  mediaReferences(element: XmlElement): NodeSpec[] {
    return childrenNamed(element, 'objref').map((reference) => {
      const pointer = this.pointer(reference.attrs.hlink)
      if (pointer === undefined) return keepElement(reference)
      const kept = reference.children.length > 0 ? [keepElement(reference)] : []
      return nodeSpec('OBJE', pointer, [...kept, ...unmappedParts(reference, [], ['hlink'])])
    })
  }

  citationReferences(element: XmlElement): NodeSpec[] {
    return childrenNamed(element, 'citationref').map((reference) => this.citation(reference.attrs.hlink) ?? keepElement(reference))
  }

  /** Citations, notes and media of an element, in that order. */
  references(element: XmlElement): NodeSpec[] {
    return [...this.citationReferences(element), ...this.noteReferences(element), ...this.mediaReferences(element)]
  }

  date(element: XmlElement): ConvertedDate {
    const text = firstNamed(element, 'datestr')
    if (text) return { date: nodeSpec('DATE', `(${text.attrs.val ?? ''})`), carried: null }
    const date = element.children.find((child) => child.name === 'dateval' || child.name === 'daterange' || child.name === 'datespan')
    if (!date) return { date: null, carried: null }
    const { val = '', start = '', stop = '', type = '', quality = '' } = date.attrs
    const typeQualifier = lookup(TYPE_QUALIFIERS, type)
    const qualityQualifier = lookup(QUALITY_QUALIFIERS, quality)
    let gedcom: string | null
    if (date.name === 'dateval') {
      const day = isoDateToGedcom(val)
      const qualifier = typeQualifier ?? qualityQualifier
      gedcom = day === null ? null : qualifier ? `${qualifier} ${day}` : day
    } else {
      const from = isoDateToGedcom(start)
      const to = isoDateToGedcom(stop)
      const [open, join] = date.name === 'daterange' ? ['BET', 'AND'] : ['FROM', 'TO']
      gedcom = from !== null && to !== null ? `${open} ${from} ${join} ${to}` : null
    }
    const otherAttributes = Object.keys(date.attrs).some((key) => !DATE_ATTRIBUTES.includes(key))
    if (otherAttributes || gedcom === null || (date.name !== 'dateval' && quality !== '')) {
      this.warnings.count('gramps-date')
      const written = date.name === 'dateval' ? val : `${start} \u2013 ${stop}`
      return { date: nodeSpec('DATE', `(${written})`), carried: keepElement(date) }
    }
    if (date.name === 'dateval' && typeQualifier && qualityQualifier) {
      this.warnings.count('gramps-date-quality')
      return { date: nodeSpec('DATE', gedcom), carried: keepElement(date) }
    }
    return { date: nodeSpec('DATE', gedcom), carried: null }
  }

  /** The names of a place and its enclosing places, narrowest first, and their kinds when every one has a name. */
  placeTitle(handle: string): { title: string; kinds: string | null } {
    const names: string[] = []
    const kinds: string[] = []
    let titled = false
    const visited = new Set<string>()
    for (let at: string | undefined = handle; at !== undefined && !visited.has(at); ) {
      visited.add(at)
      const place = this.index.places.get(at)
      if (!place) break
      const pname = firstNamed(place, 'pname')
      const title = firstNamed(place, 'ptitle')
      if (!pname && title) {
        names.push(title.text)
        titled = true
        break
      }
      // A comma inside one name would split it into two places; one blank stands in for it.
      const name = (pname?.attrs.value ?? '').replace(/\s*,\s*/g, ' ').trim()
      if (name !== '') {
        names.push(name)
        kinds.push(place.attrs.type ?? '')
      }
      at = firstNamed(place, 'placeref')?.attrs.hlink
    }
    const typed = !titled && kinds.some((kind) => kind !== '')
    return { title: names.join(', '), kinds: typed ? kinds.join(', ') : null }
  }

  place(element: XmlElement): NodeChild {
    const handle = firstNamed(element, 'place')?.attrs.hlink
    const place = handle === undefined ? undefined : this.index.places.get(handle)
    if (!place) return null
    this.usedPlaces.add(handle!)
    const coord = firstNamed(place, 'coord')
    const latitude = coord?.attrs.lat?.trim() ?? ''
    const longitude = coord?.attrs.long?.trim() ?? ''
    const map = COORDINATE.test(latitude) && COORDINATE.test(longitude) && nodeSpec('MAP', null, [nodeSpec('LATI', latitude), nodeSpec('LONG', longitude)])
    const { title, kinds } = this.placeTitle(handle!)
    return nodeSpec('PLAC', title, [map, kinds !== null && nodeSpec('FORM', kinds)])
  }

  citation(handle: string | undefined): NodeSpec | undefined {
    const citation = handle === undefined ? undefined : this.index.citations.get(handle)
    if (!citation) return undefined
    this.usedCitations.add(handle!)
    const confidenceText = firstNamed(citation, 'confidence')?.text
    const confidence = confidenceText === undefined ? 2 : Number(confidenceText)
    if (confidence > 3) this.warnings.count('gramps-confidence')
    const page = firstNamed(citation, 'page')
    const { date, carried } = this.date(citation)
    const noteTexts = childrenNamed(citation, 'noteref')
      .map((reference) => firstNamed(this.index.notes.get(reference.attrs.hlink), 'text')?.text ?? '')
      .filter((text) => text !== '')
    const data = (date || noteTexts.length > 0) && nodeSpec('DATA', null, [date, noteTexts.length > 0 && nodeSpec('TEXT', noteTexts.join('\n'))])
    return nodeSpec('SOUR', this.pointer(firstNamed(citation, 'sourceref')?.attrs.hlink) ?? '', [
      page && nodeSpec('PAGE', page.text),
      Number.isInteger(confidence) && nodeSpec('QUAY', String(Math.min(3, Math.max(0, confidence)))),
      data,
      carried,
      confidence > 3 && nodeSpec('_GRAMPS_CONFIDENCE', confidenceText!),
      ...this.mediaReferences(citation),
      ...unmappedParts(citation, ['dateval', 'daterange', 'datespan', 'datestr', 'page', 'confidence', 'noteref', 'objref', 'sourceref']),
    ])
  }

  /** The role line of a person who takes part in an event without being its principal. */
  collectRole(personPointer: string, eventref: XmlElement): void {
    const role = roleOf(eventref)
    const gedcomRole = lookup(EVENT_ROLES, role)
    const line = nodeSpec('ASSO', personPointer, [
      nodeSpec('ROLE', gedcomRole ?? 'OTHER', [!gedcomRole && nodeSpec('PHRASE', role)]),
      ...unmappedParts(eventref, ['attribute'], ['hlink', 'role']),
      ...childrenNamed(eventref, 'attribute').map(keepElement),
    ])
    const handle = eventref.attrs.hlink
    this.roleLines.set(handle, [...(this.roleLines.get(handle) ?? []), line])
  }

  event(eventref: XmlElement, table: Readonly<Record<string, string>>, further: NodeChild[] = []): NodeSpec {
    const handle = eventref.attrs.hlink
    const event = this.index.events.get(handle)
    if (!event) return keepElement(eventref)
    this.usedEvents.add(handle)
    const type = firstNamed(event, 'type')?.text.trim() ?? ''
    const tag = lookup(table, type)
    const attributeOf = (element: XmlElement, name: string) =>
      childrenNamed(element, 'attribute').find((attribute) => (attribute.attrs.type ?? '').toLowerCase() === name)
    const age = attributeOf(eventref, 'age') ?? attributeOf(event, 'age')
    const cause = attributeOf(event, 'cause')
    const { date, carried } = this.date(event)
    const description = firstNamed(event, 'description')
    const otherAttributes = [...childrenNamed(event, 'attribute'), ...childrenNamed(eventref, 'attribute')].filter(
      (attribute) => attribute !== age && attribute !== cause,
    )
    return nodeSpec(tag ?? 'EVEN', description ? description.text : null, [
      !tag && nodeSpec('TYPE', type || 'Gebeurtenis'),
      date,
      this.place(event),
      age && nodeSpec('AGE', age.attrs.value ?? ''),
      cause && nodeSpec('CAUS', cause.attrs.value ?? ''),
      ...(this.roleLines.get(handle) ?? []),
      ...this.references(event),
      ...this.citationReferences(eventref),
      ...this.noteReferences(eventref),
      carried,
      ...otherAttributes.map(keepElement),
      ...further,
      ...unmappedParts(event, ['type', ...DATE_ELEMENTS, 'place', 'description', 'attribute', 'citationref', 'noteref', 'objref']),
      ...unmappedParts(eventref, ['attribute', 'citationref', 'noteref'], ['hlink', 'role']),
    ])
  }

  name(name: XmlElement, nickname: string | undefined): NodeSpec {
    const surnames = childrenNamed(name, 'surname')
    const primary = surnames.find((surname) => surname.attrs.prim === '1') ?? surnames[0]
    const patronymic = surnames.find((surname) => /^(patronymic|matronymic)$/i.test(surname.attrs.derivation ?? ''))
    const others = surnames.filter((surname) => surname !== patronymic)
    const prefix = (others[0] ?? primary)?.attrs.prefix ?? ''
    const surnameText = others
      .map((surname, index) => {
        const own = surname.text.trim()
        if (index === 0) return own
        return [surname.attrs.connector ?? surname.attrs.prefix ?? '', own].filter((part) => part !== '').join(' ')
      })
      .filter((part) => part !== '')
      .join(' ')
    const text = (element: string) => firstNamed(name, element)?.text.trim() ?? ''
    const [first, suffix, title] = [text('first'), text('suffix'), text('title')]
    const nick = text('nick') || nickname || ''
    const value = `${first} /${[prefix, surnameText].filter((part) => part !== '').join(' ')}/${suffix ? ' ' + suffix : ''}`.trim()
    const type = name.attrs.type ?? ''
    const gedcomType = lookup(NAME_TYPES, type)
    return nodeSpec('NAME', value, [
      first && nodeSpec('GIVN', first),
      surnameText && nodeSpec('SURN', surnameText),
      prefix && nodeSpec('SPFX', prefix),
      patronymic && patronymic.text.trim() && nodeSpec('_PATR', patronymic.text.trim()),
      suffix && nodeSpec('NSFX', suffix),
      title && nodeSpec('NPFX', title),
      nick && nodeSpec('NICK', nick),
      gedcomType ? nodeSpec('TYPE', gedcomType) : type !== '' && type.toLowerCase() !== 'unknown' && nodeSpec('_GRAMPS_NAMETYPE', type),
      text('call') && nodeSpec('_GRAMPS_CALL', text('call')),
      ...others.filter((surname) => !PLAIN_DERIVATIONS.has((surname.attrs.derivation ?? '').toLowerCase())).map(keepElement),
      ...this.citationReferences(name),
      ...this.noteReferences(name),
      ...unmappedParts(name, ['first', 'surname', 'suffix', 'title', 'nick', 'call', 'citationref', 'noteref'], ['type', 'alt']),
    ])
  }
}
