// Whole files of the user's folders, for the frame's own transfers (the colour theme):
// answered by the files room; until it answers, every file access fails.
import { answerable } from './answerable'

export interface FileAccess {
  /** The file's bytes; rejects with the back end's error text. */
  read(path: string): Promise<Uint8Array>
  /** Writes the file, creating missing parent folders; rejects with the back end's error text. */
  write(path: string, bytes: Uint8Array): Promise<void>
}

const unanswered = () => Promise.reject(new Error('no file access'))

const answers = answerable<FileAccess>('the file access', { read: unanswered, write: unanswered })

export const fileAccess = answers.asked
export const provideFileAccess = answers.answer
