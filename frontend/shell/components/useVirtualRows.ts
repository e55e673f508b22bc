// Rows of a long list, only those near the visible part of a scrolling element. Every
// row has the same height, so the rows in view follow from the scroll offset: a list of
// 100,000 rows costs no more to lay out than one of 100.
import { computed, ref, watch, type Ref } from 'vue'
import { offsetShowing, rowsInView, type RowAlign } from './uniformRows'

export interface VirtualRow {
  index: number
  key: string | number
  /** Offset of the row's top from the top of the list. */
  start: number
  size: number
}

export interface VirtualRows {
  rows: Readonly<Ref<VirtualRow[]>>
  totalHeight: Readonly<Ref<number>>
  /** Inner width of the scrolling element, for working out how many columns fit. */
  width: Readonly<Ref<number>>
  /** Scrolls so that the row at the index is in view, placed as `align` says. */
  scrollToIndex: (index: number, align?: RowAlign) => void
}

export interface VirtualRowsOptions {
  /** How many rows beyond the visible ones are built on either side. */
  overscan?: number
  /** A lasting key for the row at an index; the index itself when left out. */
  rowKey?: (index: number) => string | number
}

export function useVirtualRows(
  scroller: Ref<HTMLElement | null>,
  count: Ref<number>,
  rowHeight: Ref<number>,
  { overscan = 2, rowKey }: VirtualRowsOptions = {},
): VirtualRows {
  const offset = ref(0)
  const height = ref(0)
  const width = ref(0)

  const span = computed(() => rowsInView(count.value, rowHeight.value, { offset: offset.value, height: height.value }, overscan))
  // Numbers, so that scrolling within the same rows builds nothing anew.
  const first = computed(() => span.value?.first ?? 0)
  const last = computed(() => span.value?.last ?? -1)

  const rows = computed(() => {
    const size = rowHeight.value
    const shown: VirtualRow[] = []
    for (let index = first.value; index <= last.value; index++) shown.push({ index, key: rowKey ? rowKey(index) : index, start: index * size, size })
    return shown
  })
  const totalHeight = computed(() => count.value * rowHeight.value)

  // Follows whichever element is the scroller: its offset as it scrolls, its size as it changes.
  watch(
    scroller,
    (element, _previous, onCleanup) => {
      if (!element) return
      const readOffset = () => (offset.value = element.scrollTop)
      const readSize = (box: { width: number; height: number }) => {
        width.value = Math.round(box.width)
        height.value = Math.round(box.height)
      }
      readOffset()
      readSize(element.getBoundingClientRect())
      element.addEventListener('scroll', readOffset, { passive: true })
      const resizes = new ResizeObserver(([entry]) => {
        const box = entry?.borderBoxSize?.[0]
        readSize(box ? { width: box.inlineSize, height: box.blockSize } : element.getBoundingClientRect())
      })
      resizes.observe(element)
      onCleanup(() => {
        element.removeEventListener('scroll', readOffset)
        resizes.disconnect()
      })
    },
    { immediate: true, flush: 'post' },
  )

  function scrollToIndex(index: number, align: RowAlign = 'auto'): void {
    const element = scroller.value
    if (!element) return
    const target = offsetShowing(index, count.value, rowHeight.value, { offset: element.scrollTop, height: height.value }, align)
    if (target === null) return
    element.scrollTo({ top: target })
    offset.value = element.scrollTop
  }

  return { rows, totalHeight, width, scrollToIndex }
}
