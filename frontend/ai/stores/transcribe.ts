// Transcribing scans and drawing proposals from their transcripts, one action at a time.
import { defineStore } from 'pinia'
import { ref, shallowRef } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { errorToast } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'
import { prepareTranscriptionImage } from '../transcribe/prepareImage'
import { proposeTranscriptFields, transcribeFieldsFeature, type TranscriptFieldsResult } from '../transcribe/proposeTranscriptFields'
import { transcribeFeature, transcribeScan } from '../transcribe/transcribeScan'
import { useAiStore } from './ai'

export type TranscribeBusy = 'transcribe' | 'propose'

export interface TranscribableMedia {
  id: string
  fileName: string
  mime: string | null
}

export const useTranscribeStore = defineStore('transcribe', () => {
  const { t } = i18n.global
  const busy = ref<TranscribeBusy | null>(null)
  const lastFields = shallowRef<TranscriptFieldsResult | null>(null)

  /** Runs one action; a failure becomes an error toast. */
  async function runAs(kind: TranscribeBusy, work: () => Promise<void>): Promise<void> {
    const ai = useAiStore()
    busy.value = kind
    try {
      await work()
    } catch (failure) {
      errorToast(ai.errorText(failure))
    } finally {
      busy.value = null
      await ai.afterFeatureRun().catch(() => {})
    }
  }

  function announce(label: string): void {
    useTreeStore().events.emit('command.executed', { commandId: '', type: 'ai.transcribe', label })
    toast.success(label)
  }

  async function transcribe(media: TranscribableMedia): Promise<void> {
    const treeStore = useTreeStore()
    const open = treeStore.tree
    if (busy.value !== null || treeStore.viewing || !open) return
    await runAs('transcribe', async () => {
      const ai = useAiStore()
      const context = ai.featureContext()
      const image = await prepareTranscriptionImage(open.path, media)
      const result = await transcribeScan(context, { mediaId: media.id, image, confirm: (confirmation) => ai.confirmImages(transcribeFeature, confirmation) })
      if (result.status === 'done') announce(t('transcribe.done'))
    })
  }

  async function propose(mediaId: string): Promise<void> {
    if (busy.value !== null || useTreeStore().viewing) return
    await runAs('propose', async () => {
      const ai = useAiStore()
      const result = await proposeTranscriptFields(ai.featureContext(), { mediaId, confirm: (confirmation) => ai.confirmPayload(transcribeFieldsFeature, confirmation) })
      lastFields.value = result
      if (result.status === 'noTarget') toast.info(t('transcribe.noTarget'))
      else if (result.status === 'done') announce(t('transcribe.proposed', { n: result.proposalIds.length }))
    })
  }

  return { busy, lastFields, transcribe, propose }
})
