// The candidates a scan keeps, best first and equal scores in the order found. With a
// limit, only those that can still make the list are held: a large tree can have
// millions of pairs above the minimum while the list shows a few hundred.
import type { DuplicateCandidate } from './scorePair'

export class RankedCandidates {
  /** The candidates held per score (scores are whole numbers from 0 to 100), each in the order found. */
  private readonly byScore: DuplicateCandidate[][] = Array.from({ length: 101 }, () => [])
  private held = 0
  private floor: number

  constructor(
    minScore: number,
    private readonly limit = Infinity,
  ) {
    this.floor = Math.max(0, Math.ceil(minScore))
  }

  /** Whether a candidate of this score found now would make the list so far. */
  admits(score: number): boolean {
    // One found later ranks after every held one of its score.
    return score > this.floor || (score === this.floor && this.held < this.limit)
  }

  add(candidate: DuplicateCandidate): void {
    if (!this.admits(candidate.score)) return
    this.byScore[candidate.score].push(candidate)
    this.held++
    // Once those above the lowest score fill the list, that score is out of it.
    while (this.floor < 100 && this.held - this.byScore[this.floor].length >= this.limit) {
      this.held -= this.byScore[this.floor].length
      this.byScore[this.floor] = []
      this.floor++
    }
  }

  list(): DuplicateCandidate[] {
    const list: DuplicateCandidate[] = []
    for (let score = 100; score >= this.floor && list.length < this.limit; score--) {
      for (const candidate of this.byScore[score]) {
        if (list.length >= this.limit) break
        list.push(candidate)
      }
    }
    return list
  }
}
