// The search panel's plain-language query form, answered by AI while it is on.
import type { QueryTranslator } from '@/search/text/queryTranslators'
import { useAiStore } from '../../stores/ai'
import { useNlSearchStore } from '../../stores/nlSearch'
import { maxSentenceLength } from './nlSearchRequest'

export const nlQueryTranslator: QueryTranslator = {
  id: 'nlSearch',
  shown: () => useAiStore().active,
  busy: () => useNlSearchStore().busy,
  maxSentenceLength,
  translate: (sentence) => useNlSearchStore().translate(sentence),
}
