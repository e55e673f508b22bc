// Memory under typed arrays handed back at a point the program picks. A buffer that
// merely dies is freed by the collector, in the pause of the next full collection:
// the buffers an import's analysis leaves behind (the file's bytes, the parsed
// nodes) came due there together, tens of milliseconds of freeing in one pause.

type Transferable = ArrayBuffer & { transfer?: (length: number) => ArrayBuffer; readonly detached?: boolean }

/**
 * Frees the memory under `array` now; the array (and every view on its buffer) is
 * empty after. Only for a buffer nothing else reads. Where the engine cannot
 * (no `ArrayBuffer.prototype.transfer`), the buffer is left to the collector.
 */
export function releaseBuffer(array: ArrayBufferView): void {
  const buffer = array.buffer as Transferable
  if (!(buffer instanceof ArrayBuffer) || typeof buffer.transfer !== 'function' || buffer.detached) return
  buffer.transfer(0)
}
