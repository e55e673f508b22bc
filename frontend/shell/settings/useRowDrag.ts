// The drag state of a settings list whose rows are put in order by dragging: which row is
// dragged, which one it is over, and what a row passes to `OrderedListRow`.
import { ref, type Ref } from 'vue'

export function useRowDrag<Id extends string>(dropped: (dragged: Id, target: Id) => void) {
  const dragged = ref(null) as Ref<Id | null>
  const target = ref(null) as Ref<Id | null>
  const end = () => (dragged.value = target.value = null)

  /** The drag properties and handlers of row `id`. */
  function row(id: Id) {
    return {
      dragged: dragged.value === id,
      target: target.value === id && dragged.value !== id,
      onDragStart: () => (dragged.value = id),
      onDragEnd: end,
      onDragOver: () => (target.value = id),
      onDragLeave: () => (target.value = null),
      onDrop: () => {
        // A row dropped on itself changes nothing.
        if (dragged.value !== null && dragged.value !== id) dropped(dragged.value, id)
        end()
      },
    }
  }
  return { row }
}
