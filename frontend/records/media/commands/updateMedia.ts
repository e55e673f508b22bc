import type { GenDate } from '@/records/dates'
import { reducedDateColumns } from '@/records/reducedDate'
import { optionalTextColumns } from '@/records/textFields'
import type { Command } from '@/versions/command'

export interface UpdateMediaArgs {
  id: string
  title?: string | null
  description?: string | null
  date?: GenDate
  publish?: boolean
}

export const updateMedia: Command<UpdateMediaArgs, void> = {
  type: 'media.update',
  label: () => 'Bestandsgegevens gewijzigd',
  async run(args, tx) {
    const patch = optionalTextColumns(args, { title: 'title', description: 'description' })
    if (args.date !== undefined) Object.assign(patch, reducedDateColumns(args.date))
    if (args.publish !== undefined) patch.publish = args.publish ? 1 : 0
    await tx.update('media', args.id, patch)
  },
}
