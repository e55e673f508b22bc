// Bytes as a text of one character per byte, the form the PDF library keeps file data in.

export function binaryText(bytes: Uint8Array): string {
  let text = ''
  // In steps, since a call takes only so many arguments.
  const step = 0x8000
  for (let i = 0; i < bytes.length; i += step) text += String.fromCharCode(...bytes.subarray(i, i + step))
  return text
}
