// The chart a set of moved cards belongs to: one root in one mode and orientation, and
// in a butterfly chart one partner.
import type { ChartOrientation } from '../layout'
import type { ChartMode } from '../stores/treeView'

/** Butterfly charts are always horizontal. */
export function effectiveOrientation(mode: ChartMode, orientation: ChartOrientation): ChartOrientation {
  return mode === 'butterfly' ? 'horizontal' : orientation
}

export function layoutKey(mode: ChartMode, orientation: ChartOrientation, rootId: string | null, partnerId: string | null): string {
  return `${mode}:${effectiveOrientation(mode, orientation)}:${rootId ?? ''}:${mode === 'butterfly' ? (partnerId ?? '') : ''}`
}
