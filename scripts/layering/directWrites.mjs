// Writes that bypass the command bus go through one module that names their purpose
// and its tables: a batch or write stream opened anywhere else is refused here.
import path from 'node:path'
import ts from 'typescript'
import { parsedScript, productFiles } from './imports.mjs'

/** The files that may call the tree handle's writes: the command bus with its history operations, and the module of direct writes. */
export const directWriteFiles = [
  'tree/directWrites.ts',
  'versions/CommandBus.ts',
  'versions/branchMerge.ts',
  'versions/branchSwitch.ts',
  'versions/branches.ts',
  'versions/snapshots.ts',
]

const writeMethods = new Set(['executeBatch', 'openWriteStream'])

/** "file:line: …" for every use of `executeBatch` or `openWriteStream` in a product file outside those files. */
export function directWriteViolations(frontendRoot) {
  const problems = []
  for (const full of productFiles(frontendRoot)) {
    const file = path.relative(frontendRoot, full).split(path.sep).join('/')
    if (directWriteFiles.includes(file)) continue
    const source = parsedScript(full)
    const visit = (node) => {
      const name = ts.isPropertyAccessExpression(node) ? node.name.text
        : ts.isElementAccessExpression(node) && ts.isStringLiteralLike(node.argumentExpression) ? node.argumentExpression.text
        : null
      if (name !== null && writeMethods.has(name)) {
        const line = source.getLineAndCharacterOfPosition(node.getStart(source)).line + 1
        problems.push(`${file}:${line}: ${name} outside the command bus: write through writeDirectly (tree/directWrites.ts) with its purpose`)
      }
      ts.forEachChild(node, visit)
    }
    visit(source)
  }
  return problems
}
