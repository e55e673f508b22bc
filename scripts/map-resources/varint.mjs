// The variable-length unsigned integers of protocol buffers, which PMTiles directories use too.

/** Appends the value (a whole number below 2^53) to the byte list, 7 bits at a time. */
export function varint(out, value) {
  let v = value;
  while (v >= 0x80) {
    out.push((v % 0x80) | 0x80);
    v = Math.floor(v / 0x80);
  }
  out.push(v);
}
