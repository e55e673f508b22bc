// What the files room adds to the frame: whole files of the user's folders.
import { defineContributions } from '@/shell/contributions/contributions'
import { readFileBytes, writeFileBytes } from './fileBytes'

export default defineContributions({
  fileAccess: { read: readFileBytes, write: writeFileBytes },
})
