// The back end's layering check: an `#include "…"` in backend/, hub-client/ or platform/
// may reach only a folder whose subsystem the including folder's subsystem may use
// (subsystems.mjs). Tests and their support count as code of their folder; system
// includes (<…>) are not looked at.

import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { join, posix } from 'node:path'
import { backendFolders, mayUse } from './subsystems.mjs'

/** The folders of the checkout that hold back-end code. */
export const backendRoots = ['backend', 'hub-client', 'platform']

/**
 * Includes allowed against the table, each with the use it serves: `file` is the including
 * file, `to` the folders it may reach ('*': every folder). The shell (subsystem 1) is where
 * the subsystems are put together, in these two files and nowhere else.
 */
export const backendExceptions = [
  {
    file: 'backend/app/command_table.cpp',
    to: '*',
    use: "the command table names every subsystem's commands and the shared states they take",
  },
  {
    file: 'backend/app/lib.cpp',
    to: ['backend/config', 'backend/db', 'backend/feedback', 'backend/files', 'backend/finder', 'backend/maps', 'backend/online_tiles', 'backend/updater'],
    use:
      'the process start puts the subsystems together: it registers their shared states, builds the ' +
      'compiled-in configuration, and its set-up hook installs the crash hook and sweeps old import folders; ' +
      'test builds point the update server and the online tile host at stand-ins there',
  },
]

const sourceFile = /\.(cpp|hpp)$/
const quotedInclude = /^\s*#\s*include\s+"([^"]+)"/

/** The folder of the table that holds `path` (checkout-relative, with "/"), or nothing. */
export function folderOf(path) {
  let best
  for (const folder of Object.keys(backendFolders))
    if ((path === folder || path.startsWith(folder + '/')) && (!best || folder.length > best.length)) best = folder
  return best
}

/** How a place without a subsystem is named: "backend/foo", or the top folder for a file right in it. */
function unnamedFolderOf(path) {
  const parts = path.split('/')
  return parts.slice(0, Math.min(2, parts.length - 1)).join('/')
}

function sourceFiles(root, top) {
  const found = []
  const walk = (folder) => {
    for (const entry of readdirSync(join(root, folder), { withFileTypes: true })) {
      const path = posix.join(folder, entry.name)
      if (entry.isDirectory()) walk(path)
      else if (sourceFile.test(entry.name)) found.push(path)
    }
  }
  if (existsSync(join(root, top))) walk(top)
  return found.sort()
}

/** The file an include names: beside the including file when it is there, else from the checkout (the include root). */
function includedFile(root, file, included) {
  const beside = posix.normalize(posix.join(posix.dirname(file), included))
  return existsSync(join(root, beside)) ? beside : posix.normalize(included)
}

function exceptionFor(file, folder) {
  return backendExceptions.find(
    (entry) => entry.file === file && (entry.to === '*' || (Array.isArray(entry.to) && entry.to.includes(folder))),
  )
}

/**
 * The layering faults of the checkout at `root`, one text each: an include that reaches a
 * subsystem its folder's subsystem may not use, a folder without a subsystem, an exception
 * that nothing needs any more.
 */
export function backendViolations(root) {
  const violations = []
  const unnamed = new Set()
  const noteUnnamed = (folder) => {
    if (unnamed.has(folder)) return
    unnamed.add(folder)
    violations.push(`${folder} has no subsystem`)
  }
  const used = new Map()
  for (const top of backendRoots) {
    for (const file of sourceFiles(root, top)) {
      const from = folderOf(file)
      if (!from) {
        noteUnnamed(unnamedFolderOf(file))
        continue
      }
      readFileSync(join(root, file), 'utf8')
        .split('\n')
        .forEach((line, index) => {
          const match = quotedInclude.exec(line)
          if (!match) return
          const target = includedFile(root, file, match[1])
          if (!backendRoots.some((place) => target.startsWith(place + '/'))) return
          const to = folderOf(target)
          if (!to) return noteUnnamed(unnamedFolderOf(target))
          if (mayUse(backendFolders[from], backendFolders[to])) return
          const exception = exceptionFor(file, to)
          if (exception) {
            if (!used.has(exception)) used.set(exception, new Set())
            used.get(exception).add(to)
            return
          }
          violations.push(
            `${file}:${index + 1} includes ${target}: ${from} (subsystem ${backendFolders[from]}) ` +
              `may not use ${to} (subsystem ${backendFolders[to]})`,
          )
        })
    }
  }
  for (const entry of backendExceptions) {
    if (!existsSync(join(root, entry.file))) continue
    const reached = used.get(entry) ?? new Set()
    const unneeded = entry.to === '*' ? (reached.size === 0 ? ['*'] : []) : entry.to.filter((to) => !reached.has(to))
    for (const to of unneeded) violations.push(`${entry.file}: the exception for ${to} is not needed any more`)
  }
  return violations
}
