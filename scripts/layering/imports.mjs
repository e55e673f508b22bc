// Reads the imports of the front end's TypeScript and Vue files with the TypeScript
// parser: which module each one names, and whether anything of it is left at run time.
import fs from 'node:fs'
import path from 'node:path'
import ts from 'typescript'

/** The script blocks of a Vue file, the rest blanked so that lines keep their numbers; or the whole text of a TypeScript file. */
function scriptText(file, text) {
  if (!file.endsWith('.vue')) return text
  let script = ''
  let at = 0
  for (const match of text.matchAll(/(<script\b[^>]*>)([\s\S]*?)<\/script>/g)) {
    const start = match.index + match[1].length
    script += text.slice(at, start).replace(/[^\n]/g, ' ') + match[2]
    at = start + match[2].length
  }
  return script
}

function isTypeOnlyImport(node) {
  const clause = node.importClause
  if (!clause) return false // a bare `import 'x'` runs the module
  if (clause.isTypeOnly) return true
  const bindings = clause.namedBindings
  return !clause.name && bindings !== undefined && ts.isNamedImports(bindings) &&
    bindings.elements.length > 0 && bindings.elements.every((element) => element.isTypeOnly)
}

/** The file's script, parsed. */
export function parsedScript(file) {
  const text = scriptText(file, fs.readFileSync(file, 'utf8'))
  return ts.createSourceFile(file, text, ts.ScriptTarget.Latest, true, ts.ScriptKind.TS)
}

/** Every module a file names: { specifier, typeOnly, line }. */
export function importsOf(file) {
  const source = parsedScript(file)
  const found = []
  const add = (literal, typeOnly) => {
    const line = source.getLineAndCharacterOfPosition(literal.getStart(source)).line + 1
    found.push({ specifier: literal.text, typeOnly, line })
  }
  const visit = (node) => {
    if (ts.isImportDeclaration(node) && ts.isStringLiteral(node.moduleSpecifier)) {
      add(node.moduleSpecifier, isTypeOnlyImport(node))
    } else if (ts.isExportDeclaration(node) && node.moduleSpecifier && ts.isStringLiteral(node.moduleSpecifier)) {
      add(node.moduleSpecifier, node.isTypeOnly)
    } else if (ts.isCallExpression(node) && node.expression.kind === ts.SyntaxKind.ImportKeyword) {
      const [argument] = node.arguments
      if (argument && ts.isStringLiteralLike(argument)) add(argument, false)
    } else if (ts.isImportTypeNode(node) && ts.isLiteralTypeNode(node.argument) && ts.isStringLiteral(node.argument.literal)) {
      add(node.argument.literal, true)
    }
    ts.forEachChild(node, visit)
  }
  visit(source)
  return found
}

/**
 * The module a specifier names, as a path below the front-end folder without its
 * ending ("editing/stores/selection"); null for a package.
 */
export function resolveModule(frontendRoot, file, specifier) {
  let target
  if (specifier.startsWith('@/')) target = path.join(frontendRoot, specifier.slice(2))
  else if (specifier.startsWith('.')) target = path.resolve(path.dirname(file), specifier)
  else return null
  return path.relative(frontendRoot, target).split(path.sep).join('/').replace(/\.(ts|vue|js|mjs)$/, '')
}

/** The TypeScript and Vue files below a folder, tests and test helpers (`*.testing.ts`, `testing/` folders) left out. */
export function productFiles(folder) {
  const files = []
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name)
      if (entry.isDirectory()) {
        if (entry.name !== 'testing') walk(full)
      }
      else if (/\.(ts|vue)$/.test(entry.name) && !/\.(test|testing)\.ts$|\.d\.ts$/.test(entry.name)) files.push(full)
    }
  }
  walk(folder)
  return files.sort()
}
