// GEDCOM's short media FORM words ("jpeg", "pdf") and the media types they stand for.
// The export and the converters write the word of a type; the import reads a word, or
// a file's extension, back to its type.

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

/** The media type of a short FORM word or a file extension, in any case; undefined for any other word. */
export function mediaTypeOfShortForm(word: string): string | undefined {
  return TYPE_OF_SHORT_FORM.get(word.toLowerCase())
}
