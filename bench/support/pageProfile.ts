// A page's processor profile from the browser's protocol, as samples on the page's own
// clock with their stacks, and a short name for each stack frame.
import type { Profile, ProfileNode } from './blockProfile'

export const frameName = (node: ProfileNode) => {
  const { functionName, url, lineNumber } = node.callFrame
  const file = url.split('/').at(-1) ?? ''
  return `${functionName || '(anonymous)'} ${file}:${lineNumber + 1}`
}

/** Each sample's time in the page's `performance.now()` ms, with its stack (leaf first). */
export function samplesOf(profile: Profile, pageOffsetUs: number): { at: number; ms: number; stack: ProfileNode[] }[] {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]))
  const parent = new Map<number, number>()
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id)
  const samples: { at: number; ms: number; stack: ProfileNode[] }[] = []
  let time = profile.startTime
  profile.samples.forEach((id, i) => {
    time += profile.timeDeltas[i]
    const stack: ProfileNode[] = []
    for (let at: number | undefined = id; at !== undefined; at = parent.get(at)) stack.push(byId.get(at)!)
    const next = profile.timeDeltas[i + 1] ?? 0
    samples.push({ at: (time - pageOffsetUs) / 1000, ms: next / 1000, stack })
  })
  return samples
}
