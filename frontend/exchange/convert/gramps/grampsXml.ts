// Gramps XML read into plain element records, and elements carried verbatim as
// _GRAMPS_ lines. The reader expands no entity a file declares itself.

import { XMLParser } from 'fast-xml-parser'
import { extensionTag, nodeSpec, type NodeSpec } from '../../gedcom'
import { ImportRefusal } from '../../importRefusal'
import type { Steps } from '@/shell/lib/pacer'
import { xmlRecordSlices } from './xmlRecordSlices'

export interface XmlElement {
  name: string
  attrs: Record<string, string>
  children: XmlElement[]
  /** The element's own text pieces joined, white space kept. */
  text: string
}

export const ENTITIES_REFUSED =
  'Dit Gramps-bestand declareert eigen entiteiten; die worden om veiligheidsredenen niet ingelezen'

/**
 * Gramps writes a DOCTYPE without internal subset; entity declarations, which
 * can only stand before the root element, would only serve attacks (entity
 * bombs, external files).
 */
function declaresEntities(text: string): boolean {
  const root = text.search(/<database[\s>/]/)
  return /<!ENTITY/i.test(root < 0 ? text : text.slice(0, root))
}

/** How the reader takes Gramps XML. */
export const GRAMPS_XML_OPTIONS = {
  preserveOrder: true,
  ignoreAttributes: false,
  attributeNamePrefix: '',
  parseTagValue: false,
  parseAttributeValue: false,
  trimValues: false,
  removeNSPrefix: true,
  // Decodes numeric character references besides the five predefined entities.
  htmlEntities: true,
} as const

const parser = new XMLParser(GRAMPS_XML_OPTIONS)

type Ordered = Record<string, unknown>
const ATTRIBUTES = ':@'
const TEXT = '#text'

/** The parser's ordered output as element records, without recursion. */
export function xmlElements(parsed: unknown): XmlElement[] {
  const roots: XmlElement[] = []
  const pending: { entries: unknown; into: XmlElement[]; owner: XmlElement | null }[] = [{ entries: parsed, into: roots, owner: null }]
  while (pending.length > 0) {
    const { entries, into, owner } = pending.pop()!
    if (!Array.isArray(entries)) continue
    for (const entry of entries as Ordered[]) {
      const name = Object.keys(entry).find((key) => key !== ATTRIBUTES)
      if (name === undefined) continue
      if (name === TEXT) {
        if (owner) owner.text += String(entry[TEXT])
        continue
      }
      if (name.startsWith('?') || name.startsWith('!')) continue
      const attrs = Object.fromEntries(Object.entries((entry[ATTRIBUTES] as Record<string, unknown>) ?? {}).map(([key, value]) => [key, String(value)]))
      const element: XmlElement = { name, attrs, children: [], text: '' }
      into.push(element)
      pending.push({ entries: entry[name], into: element.children, owner: element })
    }
  }
  return roots
}

export const XML_TOO_DEEP = 'Dit XML-bestand is te diep genest om in te lezen'
export const XML_UNREADABLE = 'Dit XML-bestand is niet te lezen'

/** The reader's failure as a refusal; it speaks English, and only its "too deep" is told apart. */
function xmlRefusal(failure: unknown): ImportRefusal {
  const tooDeep = failure instanceof Error && /nested tags exceeded/i.test(failure.message)
  if (tooDeep) return new ImportRefusal('xmlTooDeep', XML_TOO_DEEP)
  return new ImportRefusal('xmlUnreadable', `${XML_UNREADABLE}: ${failure instanceof Error ? failure.message : String(failure)}`)
}

/**
 * The XML read in steps: the frame first, then the records a slice at a time, each
 * put into its section in document order. Reading the whole text at once gives the
 * same elements; a text the slices do not fit, or a slice the reader refuses, is read
 * whole, so that it fails or succeeds as it always did.
 */
export function* parseGrampsXmlSteps(text: string): Steps<XmlElement[]> {
  if (declaresEntities(text)) throw new ImportRefusal('entitiesRefused', ENTITIES_REFUSED)
  const readWhole = () => {
    try {
      return xmlElements(parser.parse(text))
    } catch (failure) {
      throw xmlRefusal(failure)
    }
  }
  const sliced = yield* xmlRecordSlices(text)
  if (!sliced) return readWhole()
  try {
    const roots = xmlElements(parser.parse(sliced.frame))
    const sections = roots.flatMap((root) => root.children)
    if (sections.length !== sliced.sections) return readWhole()
    for (const slice of sliced.slices) {
      yield
      sections[slice.section].children.push(...xmlElements(parser.parse(text.slice(slice.start, slice.end))))
    }
    return roots
  } catch {
    return readWhole()
  }
}

const escape = (value: string) => value.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;')

/** An element written back as XML, without recursion. */
export function elementXml(element: XmlElement): string {
  let out = ''
  const pending: (XmlElement | string)[] = [element]
  while (pending.length > 0) {
    const next = pending.pop()!
    if (typeof next === 'string') {
      out += next
      continue
    }
    out += '<' + next.name + Object.entries(next.attrs).map(([key, value]) => ` ${key}="${escape(value)}"`).join('')
    if (next.children.length === 0 && next.text === '') {
      out += '/>'
      continue
    }
    out += '>'
    pending.push(`</${next.name}>`)
    if (next.children.length === 0) out += escape(next.text)
    else for (let i = next.children.length - 1; i >= 0; i--) pending.push(next.children[i])
  }
  return out
}

export function keepElement(element: XmlElement): NodeSpec {
  return nodeSpec(extensionTag('GRAMPS', element.name), elementXml(element))
}

const ALWAYS_HANDLED_ATTRIBUTES = ['handle', 'id', 'change', 'private']

/** Children and attributes the conversion does not read, carried verbatim. */
export function unmappedParts(element: XmlElement, handledChildren: readonly string[], handledAttributes: readonly string[] = []): NodeSpec[] {
  return [
    ...element.children.filter((child) => !handledChildren.includes(child.name)).map(keepElement),
    ...Object.entries(element.attrs)
      .filter(([key]) => !ALWAYS_HANDLED_ATTRIBUTES.includes(key) && !handledAttributes.includes(key))
      .map(([key, value]) => nodeSpec('_GRAMPS_ATTR', `${element.name}.${key}=${value}`)),
  ]
}

export function childrenNamed(element: XmlElement, name: string): XmlElement[] {
  return element.children.filter((child) => child.name === name)
}

export function firstNamed(element: XmlElement | undefined, name: string): XmlElement | undefined {
  return element?.children.find((child) => child.name === name)
}
