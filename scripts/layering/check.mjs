#!/usr/bin/env node
// The layering check of `make test`: fails on an import between rooms or folders that the
// subsystems' needs do not allow and no listed service covers, and on a write past the
// command bus outside the module of direct writes.
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { backendViolations } from './backend.mjs'
import { directWriteViolations } from './directWrites.mjs'
import { frontendViolations } from './frontend.mjs'
import { frontendServices } from './services.mjs'

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
const problems = [
  ...frontendViolations(path.join(root, 'frontend'), frontendServices),
  ...backendViolations(root),
  ...directWriteViolations(path.join(root, 'frontend')),
]
for (const problem of problems) console.error(problem)
if (problems.length > 0) {
  console.error(`layering: ${problems.length} problem(s)`)
  process.exit(1)
}
console.log('layering: every import follows the subsystems\' needs')
