// Where the bars of a grouped bar chart stand in its 560 × 180 drawing: one band per
// bucket, one bar per series in it, all on one scale up to the largest value.
import type { StatBucket } from './treeStatistics'

export interface StatSeries {
  key: string
  label: string
  color: string
}

export const statBarsBox = { width: 560, height: 180, left: 34, right: 8, top: 8, bottom: 34 }

/** The plot area's base line and height. */
export const statBarsBase = statBarsBox.height - statBarsBox.bottom
export const statBarsPlotHeight = statBarsBase - statBarsBox.top

/** Above this many buckets the labels are turned so they do not run into each other. */
const turnLabelsAbove = 8

export interface StatBar {
  x: number
  y: number
  width: number
  height: number
  color: string
  title: string
}

export interface StatBarsGeometry {
  max: number
  bars: StatBar[]
  labels: { x: number; text: string }[]
  turned: boolean
}

export function statBarsGeometry(buckets: readonly StatBucket[], series: readonly StatSeries[]): StatBarsGeometry {
  const value = (bucket: StatBucket, key: string) => bucket.values[key] ?? 0
  const max = Math.max(1, ...buckets.flatMap((bucket) => series.map((line) => value(bucket, line.key))))
  const band = (statBarsBox.width - statBarsBox.left - statBarsBox.right) / Math.max(1, buckets.length)
  const barWidth = Math.max(2, (band - 6) / Math.max(1, series.length))
  const bars = buckets.flatMap((bucket, i) =>
    series.map((line, j) => {
      const height = (value(bucket, line.key) / max) * statBarsPlotHeight
      return {
        x: statBarsBox.left + i * band + 3 + j * barWidth,
        y: statBarsBase - height,
        width: barWidth - 1,
        height,
        color: line.color,
        title: `${bucket.label} · ${line.label}: ${value(bucket, line.key)}`,
      }
    }),
  )
  const labels = buckets.map((bucket, i) => ({ x: statBarsBox.left + i * band + band / 2, text: bucket.label }))
  return { max, bars, labels, turned: buckets.length > turnLabelsAbove }
}
