// Gramps sources, repositories, media objects and notes as GEDCOM records.

import { nodeSpec, shortFormOfMediaType, type NodeChild, type NodeSpec } from '../../gedcom'
import type { GrampsContext } from './grampsContext'
import { childrenNamed, firstNamed, unmappedParts, type XmlElement } from './grampsXml'

function trimmedField(element: XmlElement, name: string, tag: string): NodeChild {
  const value = firstNamed(element, name)?.text.trim() ?? ''
  return value !== '' && nodeSpec(tag, value)
}

export function sourceRecord({ parts, xrefs }: GrampsContext, source: XmlElement): NodeSpec {
  return {
    ...nodeSpec('SOUR', null, [
      trimmedField(source, 'stitle', 'TITL'),
      trimmedField(source, 'sauthor', 'AUTH'),
      trimmedField(source, 'spubinfo', 'PUBL'),
      trimmedField(source, 'sabbrev', 'ABBR'),
      ...childrenNamed(source, 'reporef').map((reference) =>
        nodeSpec('REPO', parts.pointer(reference.attrs.hlink) ?? '', [
          reference.attrs.callno !== undefined && nodeSpec('CALN', reference.attrs.callno),
          reference.attrs.medium !== undefined && nodeSpec('_GRAMPS_MEDIUM', reference.attrs.medium),
          ...parts.noteReferences(reference),
        ]),
      ),
      ...parts.noteReferences(source),
      ...parts.mediaReferences(source),
      ...unmappedParts(source, ['stitle', 'sauthor', 'spubinfo', 'sabbrev', 'reporef', 'noteref', 'objref']),
    ]),
    xref: xrefs.get(source.attrs.handle ?? ''),
  }
}

export function repositoryRecord({ parts, xrefs }: GrampsContext, repository: XmlElement): NodeSpec {
  return {
    ...nodeSpec('REPO', null, [
      nodeSpec('NAME', firstNamed(repository, 'rname')?.text.trim() ?? ''),
      ...parts.noteReferences(repository),
      ...unmappedParts(repository, ['rname', 'noteref']),
    ]),
    xref: xrefs.get(repository.attrs.handle ?? ''),
  }
}

export function mediaRecord({ parts, xrefs }: GrampsContext, object: XmlElement): NodeSpec {
  const file = firstNamed(object, 'file')
  const mime = file?.attrs.mime
  const form = mime === undefined ? undefined : shortFormOfMediaType(mime.toLowerCase())
  return {
    ...nodeSpec('OBJE', null, [
      nodeSpec('FILE', file?.attrs.src ?? '', [form && nodeSpec('FORM', form), file?.attrs.description !== undefined && nodeSpec('TITL', file.attrs.description)]),
      !form && mime !== undefined && nodeSpec('_GRAMPS_MIME', mime),
      ...parts.noteReferences(object),
      ...(file ? unmappedParts(file, [], ['src', 'mime', 'description']) : []),
      ...unmappedParts(object, ['file', 'noteref']),
    ]),
    xref: xrefs.get(object.attrs.handle ?? ''),
  }
}

/** Note records; a note that only a citation points to lives on in that citation's text. */
export function noteRecords({ parts, xrefs }: GrampsContext, notes: XmlElement[], citations: XmlElement[]): NodeSpec[] {
  const citationNotes = new Set(citations.flatMap((citation) => childrenNamed(citation, 'noteref').map((reference) => reference.attrs.hlink)))
  return notes
    .filter((note) => !citationNotes.has(note.attrs.handle ?? '') || parts.referencedNotes.has(note.attrs.handle ?? ''))
    .map((note): NodeSpec => {
      const type = note.attrs.type ?? ''
      return {
        ...nodeSpec('NOTE', firstNamed(note, 'text')?.text ?? '', [
          type !== '' && type !== 'General' && !type.endsWith(' Note') && nodeSpec('_GRAMPS_NOTETYPE', type),
          ...unmappedParts(note, ['text'], ['type']),
        ]),
        xref: xrefs.get(note.attrs.handle ?? ''),
      }
    })
}
