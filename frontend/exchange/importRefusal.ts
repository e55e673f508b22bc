// Why a reader refuses a file. The message is the reader's Dutch text, for the log and
// callers that show messages; the wizard shows the refusal from the catalogue
// (`gedcom.refusals.<code>`), in the interface language.

export type ImportRefusalCode =
  | 'notGedcom'
  | 'archiveFirst'
  | 'notGedcomx'
  | 'notGramps'
  | 'entitiesRefused'
  | 'xmlTooDeep'
  | 'xmlUnreadable'
  | 'noGedcomInArchive'
  | 'severalGedcomsInArchive'
  | 'tooLarge'
  | 'packageTooLarge'

export class ImportRefusal extends Error {
  constructor(
    readonly code: ImportRefusalCode,
    message: string,
    readonly values: Readonly<Record<string, string>> = {},
  ) {
    super(message)
    this.name = 'ImportRefusal'
  }
}

/** What the wizard says of a failed reading: a refusal in the interface language, anything else by its message. */
export function importFailureText(failure: unknown, t: (key: string, values: Record<string, string>) => string): string {
  if (failure instanceof ImportRefusal) return t(`gedcom.refusals.${failure.code}`, { ...failure.values })
  return failure instanceof Error ? failure.message : String(failure)
}
