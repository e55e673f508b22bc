// The file "thesaurus.json": the exchange form as JSON, indented by two blanks.
// A file is refused before anything runs when it is not that form.
import { thesaurusProblem, variantKinds, type ThesaurusData } from './thesaurusData'

export const thesaurusFileName = 'thesaurus.json'

/** Larger than any real thesaurus; a bigger file is refused unread. */
export const thesaurusFileMaxMegabytes = 8

const maxChars = thesaurusFileMaxMegabytes * 1024 * 1024

/** A refused file, with the catalogue key (and its values) of the text to show. */
export class ThesaurusFileError extends Error {
  constructor(
    readonly messageKey: string,
    readonly values: Record<string, string | number> = {},
  ) {
    super(`thesaurus file refused: ${messageKey}`)
  }
}

export function thesaurusFileText(data: ThesaurusData): string {
  return JSON.stringify(data, null, 2)
}

/** The data of a thesaurus file; refuses what is too big, not JSON or not the exchange form. */
export function readThesaurusFile(text: string): ThesaurusData {
  if (text.length > maxChars) throw new ThesaurusFileError('thesaurus.tooBig', { size: thesaurusFileMaxMegabytes })
  let data: unknown
  try {
    data = JSON.parse(text)
  } catch {
    throw new ThesaurusFileError('thesaurus.notJson')
  }
  const problem = thesaurusProblem(data)
  if (problem?.code === 'badGroup') throw new ThesaurusFileError('thesaurus.badGroup', { kind: problem.kind, n: problem.group })
  if (problem || !variantKinds.some((kind) => (data as ThesaurusData)[kind] !== undefined)) throw new ThesaurusFileError('thesaurus.bad')
  return data as ThesaurusData
}
