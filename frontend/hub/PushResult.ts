// The hub's answer for one pushed command.

export type PushRejection = 'rights' | 'conflict' | 'invalid'

export interface PushResult {
  commandId: string
  /** `accepted`, or any other value for a rejection. */
  status: string
  /** Given for an accepted command. */
  hubSeq?: number
  /** Given for a rejected command; a hub may send a reason this program does not know. */
  reason?: PushRejection | string
}
