// Turning a sentence into a person query for the search panel, one translation at a time.
import { defineStore } from 'pinia'
import { ref, shallowRef } from 'vue'
import { errorToast } from '@/shell/toasts'
import { runNlSearch, nlSearchFeature, type NlSearchResult } from '../features/nlSearch'
import { useAiStore } from './ai'

export const useNlSearchStore = defineStore('nlSearch', () => {
  const busy = ref(false)
  /** The last translation that was not declined. */
  const last = shallowRef<NlSearchResult | null>(null)

  /** Null while another translation runs, when the preview is declined, or on failure (shown as a toast). */
  async function translate(sentence: string): Promise<NlSearchResult | null> {
    if (busy.value) return null
    const ai = useAiStore()
    busy.value = true
    try {
      const result = await runNlSearch(ai.featureContext(), {
        sentence,
        confirm: (confirmation) => ai.confirmSentence(nlSearchFeature, confirmation),
      })
      if (result.status === 'declined') return null
      last.value = result
      return result
    } catch (failure) {
      errorToast(ai.errorText(failure))
      return null
    } finally {
      busy.value = false
      await ai.afterFeatureRun().catch(() => {})
    }
  }

  return { busy, last, translate }
})
