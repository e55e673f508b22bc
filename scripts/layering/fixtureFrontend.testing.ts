// Small front ends written to a temporary folder for the checks to read.
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { afterEach } from 'vitest'

/** A writer of small front ends (file path below frontend/ to its text) that answers the folder; the folder goes after its test. */
export function fixtureFrontend(): (files: Record<string, string>) => string {
  let root = ''
  afterEach(() => {
    if (root !== '') fs.rmSync(root, { recursive: true, force: true })
    root = ''
  })
  return (files) => {
    root = fs.mkdtempSync(path.join(os.tmpdir(), 'layering-'))
    for (const [file, text] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(root, file)), { recursive: true })
      fs.writeFileSync(path.join(root, file), text)
    }
    return root
  }
}
