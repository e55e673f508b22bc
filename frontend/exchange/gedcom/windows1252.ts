// windows-1252 as the WHATWG Encoding Standard defines it. Not left to
// TextDecoder: Node without full ICU reads the label as ISO-8859-1.

// 0x80 to 0x9F; the five bytes the code page leaves open map to the C1 controls.
const HIGH_CONTROLS = [
  0x20ac, 0x81, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8d, 0x017d, 0x8f,
  0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x9d, 0x017e, 0x0178,
]

const CHUNK = 8192

export function decodeWindows1252(bytes: Uint8Array): string {
  const pieces: string[] = []
  const units = new Uint16Array(CHUNK)
  for (let start = 0; start < bytes.length; start += CHUNK) {
    const end = Math.min(start + CHUNK, bytes.length)
    for (let i = start; i < end; i++) {
      const byte = bytes[i]
      units[i - start] = byte >= 0x80 && byte < 0xa0 ? HIGH_CONTROLS[byte - 0x80] : byte
    }
    pieces.push(String.fromCharCode(...units.subarray(0, end - start)))
  }
  return pieces.join('')
}
