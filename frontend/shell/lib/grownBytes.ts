// A byte buffer filled a piece at a time grows to at least twice its size, so filling
// it takes a number of copies that grows with the log of its final size.

/** A larger buffer holding the first `used` bytes of `bytes`, room for at least `size`. */
export function grownBytes(bytes: Uint8Array, size: number, used: number): Uint8Array<ArrayBuffer> {
  const larger = new Uint8Array(Math.max(size, 2 * bytes.length))
  larger.set(bytes.subarray(0, used))
  return larger
}
