#!/usr/bin/env node
// Writes frontend/i18n/keyList.json, the list of every message key of the catalogue,
// which the catalogue check holds the catalogue to. Run after adding, renaming or
// removing texts (npm run i18n:keys), and look over the change of the list.
import { writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { createServer } from 'vite'

const root = join(dirname(fileURLToPath(import.meta.url)), '..')
const output = join(root, 'frontend', 'i18n', 'keyList.json')

// The catalogue is gathered with import.meta.glob, so it is loaded through Vite.
const server = await createServer({
  configFile: join(root, 'vite.config.ts'),
  server: { middlewareMode: true, hmr: false, ws: false },
  appType: 'custom',
  logLevel: 'error',
})
try {
  const { messages } = await server.ssrLoadModule('/i18n/messages.ts')
  const { catalogueKeys } = await server.ssrLoadModule('/i18n/catalogueChecks.ts')
  const keys = catalogueKeys(messages)
  writeFileSync(output, `${JSON.stringify(keys, null, 2)}\n`)
  console.log(`frontend/i18n/keyList.json: ${keys.length} keys`)
} finally {
  await server.close()
}
