// A map for the check model's many entries, held in many small maps and iterated in
// key order. One map of a million entries stops the page for a tenth of a second and
// more each time it doubles; small ones grow a little at a time.

const SHARDS = 256

/** The two sorted lists as one. */
function merged(a: readonly string[], b: readonly string[]): string[] {
  const out = new Array<string>(a.length + b.length)
  let [i, j, k] = [0, 0, 0]
  while (i < a.length && j < b.length) out[k++] = a[i] < b[j] ? a[i++] : b[j++]
  while (i < a.length) out[k++] = a[i++]
  while (j < b.length) out[k++] = b[j++]
  return out
}

export class KeyOrderedMap<V> implements Map<string, V> {
  private readonly shards: Map<string, V>[] = Array.from({ length: SHARDS }, () => new Map())
  /** Keys in order, and keys deleted since, which keep their place until the list is tidied. */
  private sorted: string[] = []
  /** Keys that came out of order, sorted in when a walk needs them: maps only looked up never pay for it. */
  private later: string[] = []
  private readonly deleted = new Set<string>()
  private count = 0

  constructor(entries: Iterable<readonly [string, V]> = []) {
    for (const [key, value] of entries) this.set(key, value)
  }

  get size(): number {
    return this.count
  }

  get [Symbol.toStringTag](): string {
    return 'KeyOrderedMap'
  }

  private shardOf(key: string): Map<string, V> {
    // The last characters differ most between ids, both numbered and random ones.
    let hash = key.length
    for (let i = Math.max(0, key.length - 4); i < key.length; i++) hash = (hash * 31 + key.charCodeAt(i)) | 0
    return this.shards[hash & (SHARDS - 1)]
  }

  get(key: string): V | undefined {
    return this.shardOf(key).get(key)
  }

  has(key: string): boolean {
    return this.shardOf(key).has(key)
  }

  set(key: string, value: V): this {
    const shard = this.shardOf(key)
    // One look-up in the shard, not two: a large tree sets millions of keys.
    const had = shard.size
    shard.set(key, value)
    if (shard.size !== had) {
      this.count++
      // A deleted key still holds its place; keys mostly come in order.
      if (this.deleted.size === 0 || !this.deleted.delete(key)) {
        const last = this.sorted[this.sorted.length - 1]
        if (this.later.length === 0 && (last === undefined || last < key)) this.sorted.push(key)
        else this.later.push(key)
      }
    }
    return this
  }

  delete(key: string): boolean {
    if (!this.shardOf(key).delete(key)) return false
    this.count--
    this.deleted.add(key)
    if (this.deleted.size > 1024 && this.deleted.size > this.count) this.tidy()
    return true
  }

  /** Every key in order; a new list when keys were sorted in, so a walk under way over the old one is not thrown off. */
  private inOrder(): string[] {
    if (this.later.length > 0) {
      this.sorted = merged(this.sorted, this.later.sort())
      this.later = []
    }
    return this.sorted
  }

  private tidy(): void {
    this.sorted = this.inOrder().filter((key) => !this.deleted.has(key))
    this.deleted.clear()
  }

  clear(): void {
    for (const shard of this.shards) shard.clear()
    this.sorted = []
    this.later = []
    this.deleted.clear()
    this.count = 0
  }

  // Each walk takes the list as it stands and meets the keys still there: a key added
  // meanwhile may or may not be met, as in a Map. While nothing was deleted from the
  // list the walk holds, every key of it is there without a look-up.
  *keys(): MapIterator<string> {
    const list = this.inOrder()
    for (const key of list) if ((list === this.sorted && this.deleted.size === 0) || this.has(key)) yield key
  }

  *values(): MapIterator<V> {
    for (const key of this.inOrder()) {
      const shard = this.shardOf(key)
      const value = shard.get(key)
      if (value !== undefined || shard.has(key)) yield value!
    }
  }

  *entries(): MapIterator<[string, V]> {
    for (const key of this.inOrder()) {
      const shard = this.shardOf(key)
      const value = shard.get(key)
      if (value !== undefined || shard.has(key)) yield [key, value!]
    }
  }

  [Symbol.iterator](): MapIterator<[string, V]> {
    return this.entries()
  }

  forEach(visit: (value: V, key: string, map: Map<string, V>) => void, thisArg?: unknown): void {
    for (const [key, value] of this.entries()) visit.call(thisArg, value, key, this)
  }
}
