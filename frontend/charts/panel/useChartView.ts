// The panel's view of the chart: the transform with its animations, wheel zoom, and the
// pointer gestures that pan the chart, drag a card or click one.
import { onBeforeUnmount, ref, shallowRef } from 'vue'
import { easedStep, wheelFactor, zoomAround, type Size, type ViewTransform } from './viewTransform'

/** Screen pixels a press may move and still be a click. */
export const dragThreshold = 4
/** Two clicks on one person within this time open the person card. */
export const doubleClickMs = 500

export interface CardDrag {
  nodeId: string
  dx: number
  dy: number
}

export interface ChartViewHooks {
  /** A drag of a box card ended, with its delta in chart units. */
  dropCard(nodeId: string, dx: number, dy: number): void
  /** A click on a card that was not a drag. */
  clickCard(nodeId: string): void
  /** A click on a fan sector that was not a drag, by sector id. */
  clickSector?(sectorId: string): void
}

export function useChartView(hooks: ChartViewHooks) {
  const view = ref<ViewTransform>({ x: 0, y: 0, k: 1 })
  const viewport = ref<Size>({ w: 800, h: 600 })
  const drag = shallowRef<CardDrag | null>(null)
  let frame = 0
  let press: { pointerId: number; sx: number; sy: number; x: number; y: number; nodeId: string | null; dragging: boolean } | null = null
  let suppressClick = false

  function stopAnimation(): void {
    cancelAnimationFrame(frame)
    frame = 0
  }

  function animateTo(target: ViewTransform, ms = 300): void {
    stopAnimation()
    const from = { ...view.value }
    const began = performance.now()
    const step = (now: number) => {
      const p = Math.min(1, (now - began) / ms)
      view.value = easedStep(from, target, p)
      frame = p < 1 ? requestAnimationFrame(step) : 0
    }
    frame = requestAnimationFrame(step)
  }

  function jumpTo(target: ViewTransform): void {
    stopAnimation()
    view.value = target
  }

  function onWheel(event: WheelEvent, panel: DOMRect): void {
    event.preventDefault()
    stopAnimation()
    view.value = zoomAround(view.value, wheelFactor(event.deltaY), { x: event.clientX - panel.left, y: event.clientY - panel.top })
  }

  function zoomBy(factor: number): void {
    animateTo(zoomAround(view.value, factor, { x: viewport.value.w / 2, y: viewport.value.h / 2 }), 150)
  }

  function onPointerDown(event: PointerEvent): void {
    if (event.button !== 0) return
    stopAnimation()
    const card = (event.target as Element).closest('[data-node]')
    press = { pointerId: event.pointerId, sx: event.clientX, sy: event.clientY, x: view.value.x, y: view.value.y, nodeId: card?.getAttribute('data-node') ?? null, dragging: false }
  }

  function onPointerMove(event: PointerEvent): void {
    if (!press || event.pointerId !== press.pointerId) return
    const dx = event.clientX - press.sx
    const dy = event.clientY - press.sy
    if (!press.dragging) {
      if (Math.abs(dx) + Math.abs(dy) <= dragThreshold) return
      press.dragging = true
      ;(event.currentTarget as Element).setPointerCapture?.(event.pointerId)
    }
    if (press.nodeId) drag.value = { nodeId: press.nodeId, dx: dx / view.value.k, dy: dy / view.value.k }
    else view.value = { ...view.value, x: press.x + dx, y: press.y + dy }
  }

  function onPointerUp(event: PointerEvent): void {
    if (!press || event.pointerId !== press.pointerId) return
    const ended = press
    press = null
    if (!ended.dragging) return
    // The click that follows a drag is not a click on the card.
    suppressClick = true
    setTimeout(() => (suppressClick = false), 0)
    const moved = drag.value
    drag.value = null
    if (ended.nodeId && moved) hooks.dropCard(moved.nodeId, moved.dx, moved.dy)
  }

  function onPointerCancel(): void {
    press = null
    drag.value = null
  }

  function onClick(event: MouseEvent): void {
    if (suppressClick) return
    const target = event.target as Element
    const nodeId = target.closest('[data-node]')?.getAttribute('data-node')
    if (nodeId) return hooks.clickCard(nodeId)
    const sectorId = target.closest('[data-sector]')?.getAttribute('data-sector')
    if (sectorId) hooks.clickSector?.(sectorId)
  }

  onBeforeUnmount(stopAnimation)

  return { view, viewport, drag, animateTo, jumpTo, stopAnimation, onWheel, zoomBy, onPointerDown, onPointerMove, onPointerUp, onPointerCancel, onClick }
}
