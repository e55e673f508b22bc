// The file "thesaurus.json": the exchange form as JSON, indented by two blanks.
// A file is refused before anything runs when it is not that form.
import { problemText, thesaurusProblem, variantKinds, type ThesaurusData, type ThesaurusProblem } from './thesaurusData'

export const thesaurusFileName = 'thesaurus.json'

/** A hundred times the built-in thesaurus; a bigger file is refused unread. */
export const thesaurusFileMaxMegabytes = 4

const maxChars = thesaurusFileMaxMegabytes * 1024 * 1024

export type ThesaurusFileFault = 'tooBig' | 'notJson' | 'notThesaurus' | 'badGroup'

const faults: Record<ThesaurusProblem['code'], ThesaurusFileFault> = {
  notObject: 'notThesaurus',
  notList: 'notThesaurus',
  badGroup: 'badGroup',
  tooMany: 'tooBig',
}

/** A refused file. Every refusal shows the same text; the message says what was wrong. */
export class ThesaurusFileError extends Error {
  readonly messageKey = 'thesaurus.bad'

  constructor(
    readonly fault: ThesaurusFileFault,
    detail: string,
  ) {
    super(`not a thesaurus file: ${detail}`)
  }
}

export function thesaurusFileText(data: ThesaurusData): string {
  return JSON.stringify(data, null, 2)
}

/** The data of a thesaurus file; refuses what is too big, not JSON or not the exchange form. */
export function readThesaurusFile(text: string): ThesaurusData {
  if (text.length > maxChars) throw new ThesaurusFileError('tooBig', `larger than ${thesaurusFileMaxMegabytes} MB`)
  let data: unknown
  try {
    data = JSON.parse(text)
  } catch {
    throw new ThesaurusFileError('notJson', 'not JSON')
  }
  const problem = thesaurusProblem(data)
  if (problem) throw new ThesaurusFileError(faults[problem.code], problemText(problem))
  if (!variantKinds.some((kind) => (data as ThesaurusData)[kind] !== undefined)) {
    throw new ThesaurusFileError('notThesaurus', 'no given, surname or place list')
  }
  return data as ThesaurusData
}
