// The open tree's name vocabulary, read once and then kept up to date change by change:
// a change re-reads only the name rows it wrote. After a change the log cannot tell
// apart (an import, a branch switch, a hub pull) or one that wrote very many names, all
// names are read again: a moment later, so the views read what they show first, or at
// once when a search needs them. Such a whole read reads every name row, in parts so
// other reads get their turn in between; searches meanwhile use the distinct names,
// which one quicker query gives.
import { KeptNameWords } from './keptNameWords'
import type { NameVocabulary } from './nameWords'
import { nameRowsAfter, nameRowsWithIds, type NameRowsDb } from './queries/nameRows'
import { namesTouchedBy } from './queries/namesTouched'
import { readNameVocabulary } from './queries/nameVocabulary'

export interface VocabularyReading {
  /** Past this many name rows written, reading every name is about as quick as reading those. */
  rereadAfterNames: number
  /** How long a whole read waits for a burst of large changes to end. */
  rereadAfterMs: number
  /** Name rows per query of a whole read. */
  rowsPerRead: number
}

const defaultReading: VocabularyReading = { rereadAfterNames: 5_000, rereadAfterMs: 500, rowsPerRead: 10_000 }

interface Kept {
  db: NameRowsDb
  /** The vocabulary with every change announced so far taken in, unless `stale`. */
  latest: Promise<KeptNameWords> | null
  /** The distinct names read while a whole read reads the rows, until a change comes after them. */
  early: Promise<NameVocabulary> | null
  /** A whole read is due: nothing kept tells the names as they are. */
  stale: boolean
  /** Commands announced but not yet taken in. */
  pending: string[]
  /** Counts the whole reads asked for; a whole read stops when a newer one is asked for. */
  reads: number
  due?: ReturnType<typeof setTimeout>
}

export class NameVocabularyCache {
  private kept: Kept | null = null
  private readonly reading: VocabularyReading

  constructor(reading: Partial<VocabularyReading> = {}) {
    this.reading = { ...defaultReading, ...reading }
  }

  /** The vocabulary of `db` with every announced change in; another tree replaces the kept one. */
  async of(db: NameRowsDb): Promise<NameVocabulary> {
    const kept = this.keep(db)
    for (;;) {
      if (kept.stale) this.readAll(kept)
      const newest = () => kept.early ?? kept.latest!
      const step = newest()
      const words = await step
      // Steps chained while waiting are waited for too.
      if (this.kept !== kept || (newest() === step && !kept.stale)) return words
    }
  }

  /** Reads the names of `db` after `delayMs`, unless a search asks for them sooner. */
  readAhead(db: NameRowsDb, delayMs: number): void {
    const kept = this.keep(db)
    if (kept.stale && kept.due === undefined) this.readLater(kept, delayMs)
  }

  /** Logged commands (executed, undone or redone) changed `db`; null when nothing tells what changed. */
  changed(db: NameRowsDb, commandIds: readonly string[] | null): void {
    const kept = this.kept
    // A whole read still to come sees the change.
    if (kept?.db !== db || kept.stale) return
    if (commandIds === null) {
      this.readLater(kept, this.reading.rereadAfterMs)
      return
    }
    kept.early = null
    kept.pending.push(...commandIds)
    this.chain(kept, (words) => this.takeIn(kept, words))
  }

  forget(): void {
    if (!this.kept) return
    clearTimeout(this.kept.due)
    this.kept.reads++
    this.kept = null
  }

  private keep(db: NameRowsDb): Kept {
    if (this.kept?.db === db) return this.kept
    this.forget()
    this.kept = { db, latest: null, early: null, stale: true, pending: [], reads: 0 }
    return this.kept
  }

  private chain(kept: Kept, step: (words: KeptNameWords) => Promise<KeptNameWords>, afterFailure?: () => Promise<KeptNameWords>): void {
    const latest = (kept.latest ?? Promise.resolve(new KeptNameWords())).then(step, afterFailure)
    kept.latest = latest
    // A failed read is tried again on the next search instead of being kept.
    latest.catch(() => {
      if (this.kept === kept && kept.latest === latest) this.kept = null
    })
  }

  private readLater(kept: Kept, delayMs: number): void {
    kept.stale = true
    kept.early = null
    kept.reads++
    kept.pending = []
    clearTimeout(kept.due)
    kept.due = setTimeout(() => {
      if (this.kept === kept && kept.stale) this.readAll(kept)
    }, delayMs)
  }

  private readAll(kept: Kept): void {
    clearTimeout(kept.due)
    kept.due = undefined
    kept.stale = false
    // The whole read sees every change announced before it.
    kept.pending = []
    const read = ++kept.reads
    const early = readNameVocabulary(kept.db)
    kept.early = early
    const done = () => {
      if (kept.early === early) kept.early = null
    }
    early.catch(done)
    const readWhole = async () => {
      // Behind the distinct names, so that the search waiting for them has the back end to itself.
      await early.catch(() => undefined)
      const words = await this.readWhole(kept, read)
      done()
      return words
    }
    this.chain(kept, readWhole, readWhole)
  }

  private async readWhole(kept: Kept, read: number): Promise<KeptNameWords> {
    const { rowsPerRead } = this.reading
    const words = new KeptNameWords()
    for (let after = -1; ; ) {
      // A newer whole read was asked for: these words are never used.
      if (kept.reads !== read) return words
      const { rows, last } = await nameRowsAfter(kept.db, after, rowsPerRead)
      words.load(rows)
      if (rows.length < rowsPerRead) return words.ordered()
      after = last
    }
  }

  private async takeIn(kept: Kept, words: KeptNameWords): Promise<KeptNameWords> {
    const commands = kept.pending
    if (commands.length === 0) return words
    kept.pending = []
    const ids = await namesTouchedBy(kept.db, commands, this.reading.rereadAfterNames)
    if (ids === null) this.readLater(kept, this.reading.rereadAfterMs)
    else if (ids.length > 0) words.refresh(ids, await nameRowsWithIds(kept.db, ids))
    return words
  }
}
