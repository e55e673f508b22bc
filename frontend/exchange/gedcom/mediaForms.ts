// GEDCOM's short media FORM words ("jpeg", "pdf") and the media types they stand for.
// The export and the converters write the word of a type; the import reads a word, or
// a file's extension, back to its type, and takes a 7.0 media type as it stands.

const SHORT_FORM_OF_TYPE: ReadonlyMap<string, string> = new Map([
  ['image/jpeg', 'jpeg'],
  ['image/png', 'png'],
  ['image/gif', 'gif'],
  ['image/webp', 'webp'],
  ['image/tiff', 'tiff'],
  ['image/bmp', 'bmp'],
  ['application/pdf', 'pdf'],
  ['text/plain', 'txt'],
])

const TYPE_OF_SHORT_FORM: ReadonlyMap<string, string> = new Map([
  ...[...SHORT_FORM_OF_TYPE].map(([type, word]) => [word, type] as const),
  ['jpg', 'image/jpeg'],
  ['tif', 'image/tiff'],
])

/** The short FORM word of a media type as it stands; undefined for any other type. */
export function shortFormOfMediaType(mediaType: string): string | undefined {
  return SHORT_FORM_OF_TYPE.get(mediaType)
}

const MEDIA_TYPE = /^[A-Za-z0-9!#$&^_.+-]+\/[A-Za-z0-9!#$&^_.+-]+$/

/** A type and subtype, as 7.0 wants a FORM. */
export function isMediaType(value: string): boolean {
  return MEDIA_TYPE.test(value)
}

/** What the export writes in 7.0 when it knows no type: it names none. */
export const UNKNOWN_MEDIA_TYPE = 'application/octet-stream'

/** The media type a FORM value names: a short word, or a media type as 7.0 writes it. */
export function mediaTypeOfForm(value: string): string | undefined {
  const form = value.trim().toLowerCase()
  if (isMediaType(form)) return form === UNKNOWN_MEDIA_TYPE ? undefined : form
  return TYPE_OF_SHORT_FORM.get(form)
}
