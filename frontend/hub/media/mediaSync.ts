// Moves media files between the tree's media folder and the hub tree's media store.
// Change rows carry the records; the files follow here, after the records reached the hub.
import type { TreeDb } from '@/tree/TreeDb'
import { SyncError } from '../SyncError'
import type { HubTransport } from '../transport/HubTransport'
import { readMediaMode, type MediaMode } from './mediaMode'

export type MediaRecord = {
  id: string
  file_name: string
  hash: string | null
}

export interface MediaSyncReport {
  uploaded: number
  downloaded: number
  failed: number
  waiting: number
  onRequest: number
  hashed: number
  unavailable: number
  error: SyncError | null
}

export interface MediaProgress {
  total: number
  done: number
  failed: number
}

/** The hub's side of the files: its listing and the two transfers. */
export type MediaTransport = Pick<HubTransport, 'listMedia' | 'putMedia' | 'getMedia'>

/** This computer's side: which files the media folder holds, and a file's hash. */
export interface LocalMedia {
  present(names: string[]): Promise<Set<string>>
  hash(fileName: string): Promise<string | null>
}

export interface MediaSyncOptions {
  setHash?: (mediaId: string, hash: string) => Promise<void>
  onProgress?: (progress: MediaProgress) => void
  parallel?: number
}

type HashedRecord = MediaRecord & { hash: string }

interface WorkItem {
  kind: 'up' | 'down'
  record: HashedRecord
}

export const emptyMediaReport = (): MediaSyncReport => ({
  uploaded: 0,
  downloaded: 0,
  failed: 0,
  waiting: 0,
  onRequest: 0,
  hashed: 0,
  unavailable: 0,
  error: null,
})

const recordsSql = 'SELECT id, file_name, hash FROM media ORDER BY created_at, id'

// Records whose own change has not reached the hub yet: their file would be refused there.
const waitingSql = `SELECT DISTINCT row_id FROM changes
  WHERE table_name = 'media' AND undone = 0 AND sync_state IN ('pending', 'rejected_rights')`

/** Errors after which no further transfer can succeed in this run. */
const stopsTheRun = new Set(['offline', 'auth', 'version'])

const hasHash = (record: MediaRecord): record is HashedRecord => typeof record.hash === 'string' && record.hash !== ''

export class MediaSync {
  running = false

  constructor(
    private readonly db: Pick<TreeDb, 'query'>,
    private readonly transport: MediaTransport,
    private readonly local: LocalMedia,
    private readonly opts: MediaSyncOptions = {},
  ) {}

  get busy(): boolean {
    return this.running
  }

  async remoteNames(tree: string): Promise<Set<string>> {
    const names = new Set<string>()
    let after: string | null = null
    do {
      const page = await this.transport.listMedia(tree, after)
      for (const file of page.files) names.add(file.name)
      // A hub handing back the cursor it was given would keep us here for ever.
      after = page.next !== null && page.next !== after ? page.next : null
    } while (after !== null)
    return names
  }

  async run(tree: string, mode?: MediaMode): Promise<MediaSyncReport> {
    const report = emptyMediaReport()
    if (this.running) return report
    this.running = true
    try {
      let items: WorkItem[] | null
      try {
        items = await this.plan(tree, mode ?? (await readMediaMode(this.db)), report)
      } catch (failure) {
        report.error = failure instanceof SyncError ? failure : new SyncError('server', 'media sync failed')
        return report
      }
      if (items) await this.work(tree, items, report)
      return report
    } finally {
      this.running = false
    }
  }

  /** One download on the user's request; never throws. */
  async fetch(tree: string, fileName: string): Promise<'stored' | 'unavailable' | 'failed'> {
    try {
      const [record] = await this.db.query<MediaRecord>('SELECT id, file_name, hash FROM media WHERE file_name = ? LIMIT 1', [fileName])
      if (!record || !hasHash(record)) return 'unavailable'
      return await this.transport.getMedia(tree, record.file_name, record.hash)
    } catch {
      return 'failed'
    }
  }

  /** What to move, counting what stays; nothing at all for a tree without media records. */
  private async plan(tree: string, mode: MediaMode, report: MediaSyncReport): Promise<WorkItem[] | null> {
    const records = await this.db.query<MediaRecord>(recordsSql)
    if (records.length === 0) return null
    const waiting = new Set((await this.db.query<{ row_id: string }>(waitingSql)).map((row) => row.row_id))
    const there = await this.remoteNames(tree)
    const here = await this.local.present([...new Set(records.map((record) => record.file_name))])
    const items: WorkItem[] = []
    for (const record of records) {
      const isHere = here.has(record.file_name)
      const isThere = there.has(record.file_name)
      if (isHere && !isThere) {
        if (waiting.has(record.id)) report.waiting++
        else if (hasHash(record)) items.push({ kind: 'up', record })
        else await this.hashHere(record, report)
      } else if (!isHere && isThere) {
        if (!hasHash(record)) report.waiting++
        else if (mode === 'auto') items.push({ kind: 'down', record })
        else report.onRequest++
      } else if (!isHere && !isThere) {
        report.unavailable++
      }
    }
    return items
  }

  // A hash recorded now is a change of its own: the file goes up once that change reached the hub.
  private async hashHere(record: MediaRecord, report: MediaSyncReport): Promise<void> {
    const hash = await this.local.hash(record.file_name)
    if (hash !== null && this.opts.setHash) {
      await this.opts.setHash(record.id, hash)
      report.hashed++
      report.waiting++
    } else {
      report.unavailable++
    }
  }

  private async work(tree: string, items: WorkItem[], report: MediaSyncReport): Promise<void> {
    const progress: MediaProgress = { total: items.length, done: 0, failed: 0 }
    this.opts.onProgress?.({ ...progress })
    let next = 0
    let stopped = false
    const worker = async () => {
      while (!stopped && next < items.length) {
        const item = items[next++]!
        try {
          await this.transfer(tree, item, report)
        } catch (failure) {
          if (failure instanceof SyncError && stopsTheRun.has(failure.kind)) {
            report.error = failure
            stopped = true
            return
          }
          report.failed++
          progress.failed++
        }
        progress.done++
        this.opts.onProgress?.({ ...progress })
      }
    }
    await Promise.all(Array.from({ length: Math.max(1, this.opts.parallel ?? 2) }, worker))
  }

  private async transfer(tree: string, { kind, record }: WorkItem, report: MediaSyncReport): Promise<void> {
    if (kind === 'up') {
      const answer = await this.transport.putMedia(tree, record.file_name, record.hash)
      if (answer === 'not_accepted') report.waiting++
      else report.uploaded++
    } else {
      const answer = await this.transport.getMedia(tree, record.file_name, record.hash)
      if (answer === 'unavailable') report.waiting++
      else report.downloaded++
    }
  }
}
