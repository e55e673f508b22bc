// How the place manager asks the gazetteer: one lookup at a time behind a busy flag, the
// gazetteer's attribution fetched once before the first, and a failure shown as a toast.
import { ref, type Ref } from 'vue'
import { useI18n } from 'vue-i18n'
import { messageOf } from '@/shell/lib/messageOf'
import { errorToast } from '@/shell/toasts'
import { useTreeStore } from '@/tree/stores/tree'
import type { GazetteerInfo, GazetteerMatch, PlaceCoordinates } from './placeCoordinates'

type Candidate = GazetteerMatch['candidates'][number]

export interface GazetteerLookups {
  busy: Ref<boolean>
  info: Ref<GazetteerInfo | null>
  /** The matches of these places, or of every place that needs coordinates; null on a failure. */
  match(placeIds?: readonly string[]): Promise<GazetteerMatch[] | null>
}

export function useGazetteerLookups(coordinates: PlaceCoordinates): GazetteerLookups {
  const { t } = useI18n()
  const treeStore = useTreeStore()
  const busy = ref(false)
  const info = ref<GazetteerInfo | null>(null)

  async function match(placeIds?: readonly string[]): Promise<GazetteerMatch[] | null> {
    const db = treeStore.tree?.db
    if (!db) return null
    busy.value = true
    try {
      info.value ??= await coordinates.gazetteer.info()
      return await coordinates.matchPlacesOffline(db, coordinates.gazetteer, placeIds ? { placeIds } : {})
    } catch (failure) {
      errorToast(t('errors.generic', { message: messageOf(failure) }))
      return null
    } finally {
      busy.value = false
    }
  }

  return { busy, info, match }
}

/** "Gemeente Venlo, Limburg, NL" without the "Gemeente ". */
export function candidateContext(candidate: Candidate): string {
  return [candidate.admin2?.replace(/^Gemeente /, ''), candidate.admin1, candidate.country].filter((part) => !!part).join(', ')
}

/** A typed number: blank is none, the first comma a decimal point. */
export function typedNumber(text: string): number {
  const trimmed = text.trim()
  return trimmed === '' ? Number.NaN : Number(trimmed.replace(',', '.'))
}
