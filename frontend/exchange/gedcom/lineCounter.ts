// Line numbers worked out from places in a text when asked for: a large file
// has millions of lines, and a number kept for each is megabytes of memory
// written once and read for a handful of warnings.

const CR = 13
const LF = 10
/** The line at the start of every run of this many characters is kept once counted. */
const CHUNK = 4096

/** CR, LF and CR LF each end a line; a CR is counted where no LF follows it. */
function lineEndsIn(text: string, start: number, end: number): number {
  let ends = 0
  for (let i = start; i < end; i++) {
    const code = text.charCodeAt(i)
    if (code === LF || (code === CR && text.charCodeAt(i + 1) !== LF)) ends++
  }
  return ends
}

export class LineCounter {
  /** The 1-based line at the start of each chunk, known for the first `counted` chunks. */
  private readonly chunkLines: Int32Array
  private counted = 1

  constructor(readonly text: string) {
    this.chunkLines = new Int32Array(Math.floor(text.length / CHUNK) + 1)
    this.chunkLines[0] = 1
  }

  /** The 1-based line that `position` (at most the text's length) lies on. */
  lineAt(position: number): number {
    const chunk = Math.floor(position / CHUNK)
    // Counted once and only as far as asked: lines are mostly asked for near the start, in order.
    for (; this.counted <= chunk; this.counted++) {
      const start = (this.counted - 1) * CHUNK
      this.chunkLines[this.counted] = this.chunkLines[this.counted - 1] + lineEndsIn(this.text, start, start + CHUNK)
    }
    return this.chunkLines[chunk] + lineEndsIn(this.text, chunk * CHUNK, position)
  }
}
