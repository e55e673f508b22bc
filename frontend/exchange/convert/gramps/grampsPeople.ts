// Gramps people and families as INDI and FAM records.

import { childLinkTypeOfWord, nodeSpec, type NodeChild, type NodeSpec } from '../../gedcom'
import type { GrampsContext } from './grampsContext'
import { isPrincipal } from './grampsParts'
import { FAMILY_EVENT_TAGS, FAMILY_KINDS, lookup, PERSON_ATTRIBUTE_TAGS, PERSON_EVENT_TAGS } from './grampsTables'
import { childrenNamed, firstNamed, keepElement, unmappedParts, type XmlElement } from './grampsXml'

function tagLines({ tags }: GrampsContext, element: XmlElement): NodeSpec[] {
  return childrenNamed(element, 'tagref').map((reference) => {
    const tag = tags.get(reference.attrs.hlink)
    return nodeSpec('_GRAMPS_TAG', tag?.attrs.name ?? reference.attrs.hlink ?? '')
  })
}

function attributeFact({ parts }: GrampsContext, attribute: XmlElement, table: Readonly<Record<string, string>>): NodeSpec {
  const type = attribute.attrs.type ?? ''
  const tag = lookup(table, type)
  return nodeSpec(tag ?? 'FACT', attribute.attrs.value ?? null, [
    !tag && nodeSpec('TYPE', type),
    ...parts.references(attribute),
    ...unmappedParts(attribute, ['citationref', 'noteref'], ['type', 'value']),
  ])
}

export function personRecord(context: GrampsContext, person: XmlElement): NodeSpec {
  const { parts, warnings, xrefs, placedEvents } = context
  const written = firstNamed(person, 'gender')?.text.trim().toUpperCase() ?? 'U'
  const gender = written === '' ? 'U' : written
  const known = gender === 'M' || gender === 'F' || gender === 'U'
  if (!known) warnings.count('gramps-gender')
  const names = childrenNamed(person, 'name')
  const ordered = [...names.filter((name) => name.attrs.alt !== '1'), ...names.filter((name) => name.attrs.alt === '1')]
  const attributes = childrenNamed(person, 'attribute')
  const nicknameAttribute =
    ordered.length > 0 && !firstNamed(ordered[0], 'nick')
      ? attributes.find((attribute) => (attribute.attrs.type ?? '').toLowerCase() === 'nickname')
      : undefined
  const events: NodeChild[] = childrenNamed(person, 'eventref').map((eventref) => {
    if (isPrincipal(eventref)) return parts.event(eventref, PERSON_EVENT_TAGS)
    if (placedEvents.has(eventref.attrs.hlink)) return null
    warnings.count('gramps-event-role')
    return keepElement(eventref)
  })
  const address = (element: XmlElement) => {
    const { date, carried } = parts.date(element)
    const field = (name: string, tag: string) => {
      const value = firstNamed(element, name)?.text.trim() ?? ''
      return value !== '' && nodeSpec(tag, value)
    }
    return nodeSpec('RESI', null, [
      date,
      nodeSpec('ADDR', firstNamed(element, 'street')?.text ?? '', [
        field('locality', 'ADR2'),
        field('city', 'CITY'),
        field('state', 'STAE'),
        field('country', 'CTRY'),
        field('postal', 'POST'),
        field('phone', 'PHON'),
        field('county', '_GRAMPS_COUNTY'),
      ]),
      carried,
      ...parts.references(element),
      ...unmappedParts(element, ['dateval', 'daterange', 'datespan', 'datestr', 'street', 'locality', 'city', 'state', 'country', 'postal', 'phone', 'county', 'citationref', 'noteref', 'objref']),
    ])
  }
  return {
    ...nodeSpec('INDI', null, [
      ...ordered.map((name, index) => parts.name(name, index === 0 ? nicknameAttribute?.attrs.value : undefined)),
      nodeSpec('SEX', gender === 'M' || gender === 'F' ? gender : 'U'),
      !known && nodeSpec('_GRAMPS_GENDER', gender),
      ...events,
      ...attributes.filter((attribute) => attribute !== nicknameAttribute).map((attribute) => attributeFact(context, attribute, PERSON_ATTRIBUTE_TAGS)),
      ...childrenNamed(person, 'address').map(address),
      ...childrenNamed(person, 'url').map((url) =>
        nodeSpec('WWW', url.attrs.href ?? '', [(url.attrs.description !== undefined || url.children.length > 0) && keepElement(url)]),
      ),
      ...childrenNamed(person, 'childof').map((link) => parts.pointer(link.attrs.hlink)).filter((p) => p !== undefined).map((p) => nodeSpec('FAMC', p)),
      ...childrenNamed(person, 'parentin').map((link) => parts.pointer(link.attrs.hlink)).filter((p) => p !== undefined).map((p) => nodeSpec('FAMS', p)),
      ...childrenNamed(person, 'personref').map((reference) => {
        const pointer = parts.pointer(reference.attrs.hlink)
        return pointer === undefined ? keepElement(reference) : nodeSpec('ASSO', pointer, [nodeSpec('RELA', reference.attrs.rel ?? ''), ...parts.references(reference)])
      }),
      ...tagLines(context, person),
      ...parts.references(person),
      parts.privacy(person),
      parts.change(person),
      ...unmappedParts(person, ['name', 'gender', 'eventref', 'attribute', 'address', 'url', 'childof', 'parentin', 'personref', 'tagref', 'citationref', 'noteref', 'objref']),
    ]),
    xref: xrefs.get(person.attrs.handle ?? ''),
  }
}

export function familyRecord(context: GrampsContext, family: XmlElement): NodeSpec {
  const { parts, warnings, xrefs } = context
  const relation = firstNamed(family, 'rel')?.attrs.type ?? 'Unknown'
  const known = relation.toLowerCase() === 'unknown' || Object.hasOwn(FAMILY_KINDS, relation.toLowerCase())
  const kind = known && relation.toLowerCase() !== 'unknown' ? FAMILY_KINDS[relation.toLowerCase()] : 'unknown'
  if (!known) warnings.count('gramps-family-type')
  const events = childrenNamed(family, 'eventref').map((eventref) => parts.event(eventref, FAMILY_EVENT_TAGS))
  const withKind = events.map((event) =>
    event.tag === 'MARR' && kind !== null ? { ...event, children: [nodeSpec('TYPE', kind), ...event.children] } : event,
  )
  const hasMarriage = events.some((event) => event.tag === 'MARR')
  const marriage = hasMarriage ? null : kind === null ? nodeSpec('MARR', 'Y') : kind !== 'none' && nodeSpec('MARR', null, [nodeSpec('TYPE', kind)])
  const partner = (name: string, tag: string) => {
    const pointer = parts.pointer(firstNamed(family, name)?.attrs.hlink)
    return pointer !== undefined && nodeSpec(tag, pointer)
  }
  return {
    ...nodeSpec('FAM', null, [
      partner('father', 'HUSB'),
      partner('mother', 'WIFE'),
      ...withKind,
      marriage,
      !known && nodeSpec('_GRAMPS_REL', relation),
      ...childrenNamed(family, 'childref').map((reference) => {
        // Birth needs no line; a type the tree has none for (Sponsored, one of the user's own) is kept as Gramps wrote it.
        const link = (tag: string, word: string | undefined) => word !== undefined && childLinkTypeOfWord(word) !== 'biological' && nodeSpec(tag, word)
        const unfitting = [reference.attrs.frel, reference.attrs.mrel].some((word) => word !== undefined && childLinkTypeOfWord(word) === undefined)
        if (unfitting) warnings.count('gramps-child-relation')
        return nodeSpec('CHIL', parts.pointer(reference.attrs.hlink) ?? '', [
          link('_FREL', reference.attrs.frel),
          link('_MREL', reference.attrs.mrel),
          (unfitting || reference.children.length > 0) && keepElement(reference),
        ])
      }),
      ...childrenNamed(family, 'attribute').map((attribute) => attributeFact(context, attribute, {})),
      ...tagLines(context, family),
      ...parts.references(family),
      parts.privacy(family),
      parts.change(family),
      ...unmappedParts(family, ['rel', 'father', 'mother', 'eventref', 'childref', 'attribute', 'tagref', 'citationref', 'noteref', 'objref']),
    ]),
    xref: xrefs.get(family.attrs.handle ?? ''),
  }
}
