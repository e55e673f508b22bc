// The one place the frame names its features: every room's `contributions.ts` is found
// here and installed into the frame's registries, once, before the page mounts.
import { installContributions, type FeatureContributions } from './contributions/contributions'

const declarations = import.meta.glob<FeatureContributions>('../*/contributions.ts', { eager: true, import: 'default' })

let composed = false

/** The room a declaration's path names: "../editing/contributions.ts" is "editing". */
export function roomOfDeclaration(path: string): string {
  return path.split('/')[1]
}

export function composeFeatures(): void {
  if (composed) return
  composed = true
  for (const [path, contributions] of Object.entries(declarations).sort(([a], [b]) => a.localeCompare(b))) {
    installContributions(roomOfDeclaration(path), contributions)
  }
}
