// The hub measures what it receives in bytes of UTF-8 JSON text, so limits are
// counted the same way here.
const encoder = new TextEncoder()

export function jsonByteSize(value: unknown): number {
  return encoder.encode(JSON.stringify(value)).length
}
