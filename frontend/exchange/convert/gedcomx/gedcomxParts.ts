// The building blocks of the GEDCOM X conversion: notes, references, dates,
// places, facts and names as GEDCOM lines.

import { nodeSpec, shortFormOfMediaType, toXref, type NodeChild, type NodeSpec } from '../../gedcom'
import type { CountedWarnings } from '../countedWarnings'
import { gedcomxDateToGedcom } from './gedcomxDate'
import { NAME_PART_TYPES, NAME_TYPES } from './gedcomxTables'
import { carried, isObject, objects, referenceId, text, typeName, type JsonObject } from './gedcomxValues'

export type GedcomxWarning = 'gedcomx-date' | 'gedcomx-gender' | 'gedcomx-parents' | 'gedcomx-child-relation' | 'gedcomx-empty'

export class GedcomxParts {
  /** Place descriptions a fact names, for deciding which places need carrying. */
  readonly usedPlaces = new Set<string>()

  constructor(
    private readonly places: Map<string, JsonObject>,
    private readonly warnings: CountedWarnings<GedcomxWarning>,
  ) {}

  notes(object: JsonObject): NodeSpec[] {
    return objects(object.notes).map((note) =>
      nodeSpec(
        'NOTE',
        [text(note.subject), text(note.text)].filter((part) => part !== undefined).join('\n'),
        carried(note, ['subject', 'text', 'lang']),
      ),
    )
  }

  private pointers(list: unknown, tag: string, prefix: string): NodeSpec[] {
    return objects(list).map((reference) => {
      const id = text(reference.descriptionId) ?? referenceId(reference.description) ?? ''
      return nodeSpec(tag, toXref(prefix + id), carried(reference, ['description', 'descriptionId']))
    })
  }

  /** Sources, notes and media of an object, in that order. */
  references(object: JsonObject): NodeSpec[] {
    return [...this.pointers(object.sources, 'SOUR', 'S_'), ...this.notes(object), ...this.pointers(object.media, 'OBJE', 'M_')]
  }

  date(value: unknown): NodeChild {
    if (!isObject(value)) return null
    const formal = text(value.formal)
    const original = text(value.original)
    if (formal !== undefined) {
      const date = gedcomxDateToGedcom(formal)
      if (date !== null) return nodeSpec('DATE', date)
      this.warnings.count('gedcomx-date')
      return nodeSpec('DATE', original ?? `(${formal})`)
    }
    return original !== undefined && nodeSpec('DATE', original)
  }

  private placePath(place: JsonObject): string {
    const names: string[] = []
    const visited = new Set<JsonObject>()
    for (let at: JsonObject | undefined = place; at && !visited.has(at); at = this.places.get(referenceId(at.jurisdiction) ?? '')) {
      visited.add(at)
      const name = text(objects(at.names)[0]?.value)
      if (name !== undefined) names.push(name.replace(/,/g, ' '))
    }
    return names.join(', ')
  }

  place(value: unknown): NodeChild {
    if (!isObject(value)) return null
    const id = referenceId(value.description)
    const description = id === undefined ? undefined : this.places.get(id)
    if (description) this.usedPlaces.add(id!)
    const name = text(value.original) ?? (description ? this.placePath(description) : '')
    if (name === '') return null
    const { latitude, longitude } = description ?? {}
    const map =
      typeof latitude === 'number' && typeof longitude === 'number' && Number.isFinite(latitude) && Number.isFinite(longitude) &&
      nodeSpec('MAP', null, [nodeSpec('LATI', String(latitude)), nodeSpec('LONG', String(longitude))])
    return nodeSpec('PLAC', name, [map])
  }

  /** An event's roles arrive as `extra` lines and are not carried again. */
  fact(fact: JsonObject, table: Readonly<Record<string, string>>, extra: NodeSpec[] = [], handled: readonly string[] = []): NodeSpec {
    const type = typeName(fact.type)
    const tag = Object.hasOwn(table, type) ? table[type] : undefined
    const qualifiers = objects(fact.qualifiers)
    const qualifier = (name: string) => qualifiers.find((each) => typeName(each.name) === name)
    const age = qualifier('Age')
    const cause = qualifier('Cause')
    const others = qualifiers.filter((each) => each !== age && each !== cause)
    return nodeSpec(tag ?? 'EVEN', text(fact.value) ?? null, [
      !tag && nodeSpec('TYPE', type || 'Gebeurtenis'),
      this.date(fact.date),
      this.place(fact.place),
      age && nodeSpec('AGE', text(age.value) ?? ''),
      cause && nodeSpec('CAUS', text(cause.value) ?? ''),
      ...this.references(fact),
      ...extra,
      others.length > 0 && nodeSpec('_GEDCOMX_QUALIFIERS', JSON.stringify(others)),
      ...carried(fact, ['type', 'value', 'date', 'place', 'qualifiers', 'sources', 'notes', 'media', 'id', 'primary', ...handled]),
    ])
  }

  name(name: JsonObject): NodeSpec {
    const forms = objects(name.nameForms)
    const form = forms[0] ?? {}
    const parts = objects(form.parts)
    const joined = (type: string) =>
      parts
        .filter((part) => typeName(part.type) === type)
        .map((part) => text(part.value) ?? '')
        .join(' ')
    const [given, surname, prefix, suffix] = NAME_PART_TYPES.map(joined)
    const value = parts.length > 0 ? `${given} /${surname}/${suffix ? ' ' + suffix : ''}`.trim() : (text(form.fullText) ?? '')
    const type = typeName(name.type)
    const otherParts = parts.filter((part) => !(NAME_PART_TYPES as readonly string[]).includes(typeName(part.type)))
    return nodeSpec('NAME', value, [
      given && nodeSpec('GIVN', given),
      surname && nodeSpec('SURN', surname),
      prefix && nodeSpec('NPFX', prefix),
      suffix && nodeSpec('NSFX', suffix),
      Object.hasOwn(NAME_TYPES, type) ? nodeSpec('TYPE', NAME_TYPES[type]) : type !== '' && nodeSpec('_GEDCOMX_NAMETYPE', type),
      otherParts.length > 0 && nodeSpec('_GEDCOMX_NAMEPARTS', JSON.stringify(otherParts)),
      forms.length > 1 && nodeSpec('_GEDCOMX_NAMEFORMS', JSON.stringify(forms.slice(1))),
      ...carried(form, ['parts', 'fullText', 'lang']),
      ...this.references(name),
      ...carried(name, ['type', 'nameForms', 'preferred', 'sources', 'notes', 'id']),
    ])
  }

  mediaForm(mediaType: string | undefined): string | undefined {
    return mediaType === undefined ? undefined : shortFormOfMediaType(mediaType.toLowerCase())
  }
}
