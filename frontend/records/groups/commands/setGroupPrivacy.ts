import { queryByIds } from '@/tree/idChunks'
import type { Command } from '@/versions/command'
import { groupMemberIds } from '../queries/groupMemberIds'

export const privacyValues = ['auto', 'public', 'private'] as const

export type Privacy = (typeof privacyValues)[number]

export interface GroupPrivacyArgs {
  groupId: string
  privacy: Privacy
}

/** Sets the privacy of every member (of a query group: every person it finds now); gives their number. */
export const setGroupPrivacy: Command<GroupPrivacyArgs, number> = {
  type: 'group.privacy',
  label: ({ privacy }) => `Privacy van groep op ${privacy} gezet`,
  async run({ groupId, privacy }, tx) {
    if (!privacyValues.includes(privacy)) throw new Error(`unknown privacy: ${privacy}`)
    const ids = await groupMemberIds(tx, groupId)
    tx.updateRead('persons', await queryByIds(tx, ids, (list) => `SELECT * FROM persons WHERE id IN (${list})`), { privacy })
    return ids.length
  },
}
