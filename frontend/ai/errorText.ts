// The message a user sees for a failure of an AI road.
import { messageOf } from '@/shell/lib/messageOf'
import { WriteBlockedError } from '@/versions/errors'
import { AiError } from './core/AiError'

/** A translation function such as `i18n.global.t`. */
export type Translate = (key: string, values?: Record<string, unknown>) => string

/** Codes whose own message says what the provider objected to. */
const detailedCodes = new Set(['bad_request', 'bad_response'])

export function aiErrorText(error: unknown, t: Translate): string {
  if (error instanceof AiError) {
    const text = t(`ai.errors.${error.code}`)
    return detailedCodes.has(error.code) && error.message !== error.code ? `${text} (${error.message})` : text
  }
  if (error instanceof WriteBlockedError) return error.message
  return t('errors.generic', { message: messageOf(error) })
}
