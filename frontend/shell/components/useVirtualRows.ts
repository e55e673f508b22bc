// Rows of a long list, only those near the visible part of a scrolling element:
// the virtualizer of @tanstack/virtual-core bound to Vue refs.
import { elementScroll, observeElementOffset, observeElementRect, Virtualizer, type VirtualItem } from '@tanstack/virtual-core'
import { onBeforeUnmount, onMounted, ref, shallowRef, watch, type Ref } from 'vue'

export interface VirtualRows {
  rows: Readonly<Ref<VirtualItem[]>>
  totalHeight: Readonly<Ref<number>>
  /** Inner width of the scrolling element, for working out how many columns fit. */
  width: Readonly<Ref<number>>
  /** Scrolls so that the row at the index is in view, placed as `align` says. */
  scrollToIndex: (index: number, align?: 'start' | 'center' | 'end' | 'auto') => void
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
  const rows = shallowRef<VirtualItem[]>([])
  const totalHeight = ref(0)
  const width = ref(0)

  // Kept as a plain number: a new count lays out every row again, asking each its size.
  let size = rowHeight.value
  const virtualizer = new Virtualizer<HTMLElement, HTMLElement>({
    count: count.value,
    getScrollElement: () => scroller.value,
    estimateSize: () => size,
    ...(rowKey ? { getItemKey: rowKey } : {}),
    overscan,
    observeElementRect: (instance, report) =>
      observeElementRect(instance, (rect) => {
        width.value = rect.width
        report(rect)
      }),
    observeElementOffset,
    scrollToFn: elementScroll,
    onChange: publish,
  })

  function publish(): void {
    rows.value = virtualizer.getVirtualItems()
    totalHeight.value = virtualizer.getTotalSize()
  }

  watch([count, rowHeight], ([rowCount, height]) => {
    virtualizer.setOptions({ ...virtualizer.options, count: rowCount })
    // A new count alone is laid out by the virtualizer itself; sizes change only with the height.
    if (height !== size) {
      size = height
      virtualizer.measure()
    }
    virtualizer._willUpdate()
    publish()
  })

  let stop: (() => void) | undefined
  onMounted(() => {
    stop = virtualizer._didMount()
    virtualizer._willUpdate()
    publish()
  })
  onBeforeUnmount(() => stop?.())

  function scrollToIndex(index: number, align: 'start' | 'center' | 'end' | 'auto' = 'auto'): void {
    virtualizer.scrollToIndex(index, { align })
  }

  return { rows, totalHeight, width, scrollToIndex }
}
