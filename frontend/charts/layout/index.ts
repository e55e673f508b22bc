// The box charts: pure layouts over a family graph, shared by the chart views and exports.
export { applyCardOffsets, type CardOffsets } from './cardOffsets'
export {
  boxLayoutMetrics,
  edgePath,
  finishLayout,
  nodePosition,
  type BoxLayoutMetrics,
  type BoxMetricsOptions,
  type ChartEdge,
  type ChartLayout,
  type ChartNode,
  type ChartOrientation,
  type LayoutOptions,
} from './geometry'
export { layoutButterfly } from './butterfly'
export { layoutDescendants } from './descendants'
export { layoutHourglass } from './hourglass'
export { layoutPedigree, maxPedigreeGenerations, pedigreeCardId } from './pedigree'
