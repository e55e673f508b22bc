// The front end's layering rule: a room may import a room whose subsystem its own needs,
// or a service listed for that use. The frame (the shell room) imports no other room
// but in its composition file, which collects every room's contributions.
import path from 'node:path'
import { importsOf, productFiles, resolveModule } from './imports.mjs'
import { frontendRooms, mayUse } from './subsystems.mjs'

/** The one frame file that may name the features. */
export const compositionFile = 'shell/composition.ts'

/** What belongs to the frame beside its room: the page's entry and the shared pictures. */
const frameParts = new Set(['main', 'env.d', 'assets'])

function roomOf(module) {
  const first = module.split('/')[0]
  return frameParts.has(first) ? 'shell' : first
}

/** True when a service entry covers this import. */
function listed(services, fromRoom, module) {
  return services.some((entry) =>
    (entry.from === '*' || entry.from === fromRoom) &&
    (entry.module.endsWith('/') ? `${module}/`.startsWith(entry.module) : module === entry.module))
}

/**
 * Every value import between rooms of the front end: { file, module, from, to, line },
 * with `file` and `module` relative to the front-end folder.
 */
export function roomImports(frontendRoot) {
  const edges = []
  for (const full of productFiles(frontendRoot)) {
    const file = path.relative(frontendRoot, full).split(path.sep).join('/')
    const from = roomOf(file.replace(/\.(ts|vue)$/, ''))
    for (const { specifier, typeOnly, line } of importsOf(full)) {
      if (typeOnly) continue // erased at build time: no code of the room runs
      const module = resolveModule(frontendRoot, full, specifier)
      if (module === null) continue
      const to = roomOf(module)
      if (to !== from) edges.push({ file, module, from, to, line })
    }
  }
  return edges
}

/** The imports that break the rule, as texts, given the listed services. */
export function frontendViolations(frontendRoot, services) {
  const problems = []
  const edges = roomImports(frontendRoot)
  const kept = []
  for (const edge of edges) {
    const fromSubsystem = frontendRooms[edge.from]
    const toSubsystem = frontendRooms[edge.to]
    if (fromSubsystem === undefined) {
      problems.push(`frontend/${edge.file}: the room "${edge.from}" has no subsystem`)
      continue
    }
    if (toSubsystem === undefined) {
      problems.push(`frontend/${edge.file}:${edge.line}: imports ${edge.module}, whose room "${edge.to}" has no subsystem`)
      continue
    }
    if (listed(services, edge.from, edge.module)) continue
    if (edge.from === 'shell') {
      if (edge.file === compositionFile) continue
      problems.push(`frontend/${edge.file}:${edge.line}: the frame imports the feature module ${edge.module}; ` +
        `contribute it from frontend/${edge.to}/contributions.ts instead`)
      continue
    }
    if (mayUse(fromSubsystem, toSubsystem)) {
      kept.push(edge)
      continue
    }
    problems.push(`frontend/${edge.file}:${edge.line}: ${edge.from} imports ${edge.module}, ` +
      `but its subsystem does not need ${edge.to} and no service lists that use`)
  }
  // Rooms of one subsystem may use each other, but not in a circle; the listed services
  // are left out, as they run against the order anyway.
  problems.push(...roomCycles(kept).map((cycle) => `rooms import each other in a cycle: ${cycle.join(' -> ')}`))
  return problems
}

/** Cycles in the room graph of the given imports, each as its rooms in order. */
export function roomCycles(edges) {
  const next = new Map()
  for (const { from, to } of edges) {
    if (!next.has(from)) next.set(from, new Set())
    next.get(from).add(to)
  }
  const cycles = []
  const state = new Map() // 1: on the path, 2: done
  const trail = []
  const visit = (room) => {
    state.set(room, 1)
    trail.push(room)
    for (const to of next.get(room) ?? []) {
      if (state.get(to) === 1) cycles.push([...trail.slice(trail.indexOf(to)), to])
      else if (!state.has(to)) visit(to)
    }
    trail.pop()
    state.set(room, 2)
  }
  for (const room of [...next.keys()].sort()) if (!state.has(room)) visit(room)
  return cycles
}
