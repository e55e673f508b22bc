import type { Row } from '@/tree/sql'

export interface MediaView {
  id: string
  /** The link the record was found through (`getMedia`), else null. */
  linkId: string | null
  fileName: string
  originalName: string | null
  mime: string | null
  title: string | null
  description: string | null
  hash: string | null
  width: number | null
  height: number | null
  isPrimary: boolean
  caption: string | null
  linkCount: number
}

const textOrNull = (value: unknown) => (typeof value === 'string' ? value : null)
const numberOrNull = (value: unknown) => (typeof value === 'number' ? value : null)

/** Reads the `media` columns as `m.*`, and `link_id`, `is_primary`, `caption` and `link_count` where present. */
export function mediaViewOf(row: Row): MediaView {
  return {
    id: String(row.id),
    linkId: textOrNull(row.link_id),
    fileName: String(row.file_name),
    originalName: textOrNull(row.original_name),
    mime: textOrNull(row.mime),
    title: textOrNull(row.title),
    description: textOrNull(row.description),
    hash: textOrNull(row.hash),
    width: numberOrNull(row.width),
    height: numberOrNull(row.height),
    isPrimary: row.is_primary === 1,
    caption: textOrNull(row.caption),
    linkCount: numberOrNull(row.link_count) ?? 0,
  }
}
