// The words of a typed search text, folded as the index's tokenizer folds its content.
import { foldText } from '@/records/names'

const separators = /[^\p{L}\p{N}]+/u

/** The folded words of the text; every run of characters that are neither letters nor digits separates. */
export function searchTokens(text: string): string[] {
  return foldText(text)
    .split(separators)
    .filter((word) => word !== '')
}
