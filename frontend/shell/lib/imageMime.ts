/** True for a MIME type of an image, whatever kind the web view can show. */
export function isImageMime(mime: string | null | undefined): boolean {
  return typeof mime === 'string' && mime.startsWith('image/')
}
