// Writing a life story for the person card, one story at a time.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { errorToast } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'
import { storyFeature, writeLifeStory, type StoryOptions, type StoryResult } from '../story'
import { useAiStore } from './ai'

export const useStoryStore = defineStore('story', () => {
  const { t } = i18n.global
  const busy = ref(false)

  /** Null while a story is being written, while a past version is shown, or on failure (shown as a toast). */
  async function write(personId: string, options: Partial<StoryOptions>): Promise<StoryResult | null> {
    const treeStore = useTreeStore()
    if (busy.value || treeStore.viewing) return null
    const ai = useAiStore()
    busy.value = true
    let result: StoryResult
    try {
      result = await writeLifeStory(ai.featureContext(), {
        personId,
        options,
        confirm: (confirmation) => ai.confirmPayload(storyFeature, confirmation),
      })
    } catch (failure) {
      errorToast(ai.errorText(failure))
      return null
    } finally {
      busy.value = false
      await ai.afterFeatureRun().catch(() => {})
    }
    if (result.status === 'refused') errorToast(t('story.refused'))
    else if (result.status === 'done') {
      treeStore.events.emit('command.executed', { commandId: '', type: 'ai.story', label: t('story.written') })
      if (result.story.flagged > 0) toast.warning(t('story.flagged', result.story.flagged))
      else toast.success(t('story.written'))
    }
    return result
  }

  return { busy, write }
})
