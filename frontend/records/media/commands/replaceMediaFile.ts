import type { Command } from '@/versions/command'

export interface ReplaceMediaFileArgs {
  id: string
  fileName: string
  mime: string | null
  width: number | null
  height: number | null
  hash: string | null
}

/** Points a record at a new file of the same thing, such as a fetched again preview image; its links stay. */
export const replaceMediaFile: Command<ReplaceMediaFileArgs, void> = {
  type: 'media.replaceFile',
  label: ({ fileName }) => `Bestand vervangen: ${fileName}`,
  async run({ id, fileName, mime, width, height, hash }, tx) {
    if (!(await tx.get('media', id))) throw new Error('unknown media')
    await tx.update('media', id, { file_name: fileName, original_name: fileName, mime, width, height, hash })
  },
}
