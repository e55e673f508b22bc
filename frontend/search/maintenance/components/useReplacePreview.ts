// The find and replace preview of the panel. The field's values are read from the tree
// only when the field, the tree or its data change; typing runs the pattern over the
// values already read, a moment after the last keystroke, instead of reading them again.
import { useDebounceFn } from '@vueuse/core'
import { shallowRef, watch, type ShallowRef } from 'vue'
import { useTreeQuery } from '@/shell/queries/useTreeQuery'
import { previewOf, readFieldValues, type FieldValue, type ReplaceOptions, type ReplacePreviewRow } from '../queries/findReplacePreview'
import type { ReplaceField } from '../replaceFields'

const typingPause = 150

export function useReplacePreview(options: ReplaceOptions): Readonly<ShallowRef<ReplacePreviewRow[]>> {
  const loaded = useTreeQuery<{ field: ReplaceField | null; values: FieldValue[] }>(
    async (db) => {
      const field = options.field
      return { field, values: await readFieldValues(db, field) }
    },
    { field: null, values: [] },
    [() => options.field],
  )
  const preview = shallowRef<ReplacePreviewRow[]>([])

  // Values read for another field than the chosen one are on their way out.
  const compute = () => {
    const { field, values } = loaded.data.value
    preview.value = field === options.field ? previewOf(values, options) : []
  }
  const computeAfterTyping = useDebounceFn(compute, typingPause)

  watch([loaded.data, () => options.field, () => options.wholeWord, () => options.caseSensitive], compute)
  watch([() => options.find, () => options.replace], () => void computeAfterTyping())
  compute()
  return preview
}
