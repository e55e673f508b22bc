// A portrait as a small square JPEG data address, so a saved drawing carries it along
// and stays small.
import { mediaFileUrl } from '@/media/mediaFiles'
import { drawSquare } from '@/media/squareCrop'

const side = 160
// An upright portrait keeps more of its top, where the face is.
const topShare = 0.25

/** Null when the file cannot be read or is no image. */
export async function portraitThumbnail(treeFolder: string, file: string): Promise<string | null> {
  const url = mediaFileUrl(treeFolder, file)
  if (!url) return null
  try {
    const answer = await fetch(url)
    if (!answer.ok) return null
    const picture = await createImageBitmap(await answer.blob())
    try {
      return drawSquare(picture, side, topShare).toDataURL('image/jpeg', 0.85)
    } finally {
      picture.close()
    }
  } catch {
    return null
  }
}
