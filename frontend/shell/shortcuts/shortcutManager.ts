// The page's key bindings: a profile with the user's overrides over it, looked up by
// combination (which actions a key runs) and by action (which key a menu shows).
import { shallowRef } from 'vue'
import { acceleratorOfEvent, displayAccelerator, isMacPlatform, normaliseAccelerator, type KeyLike } from './accelerators'
import { defaultProfileId, shortcutProfiles, type ShortcutProfile } from './profiles'

export interface Conflict {
  accelerator: string
  actions: string[]
}

export function createShortcutManager(mac = isMacPlatform()) {
  // Replaced whole on every load, so views that show a binding follow the change.
  const byAccelerator = shallowRef(new Map<string, string[]>())
  const byAction = shallowRef(new Map<string, string>())
  const profileName = shallowRef(defaultProfileId)

  function load(profile: ShortcutProfile, overrides: Readonly<Record<string, string>>): void {
    const merged = new Map([...profile.bindings].map(([action, text]) => [action, overrides[action] ?? text]))
    for (const [action, text] of Object.entries(overrides)) if (!merged.has(action)) merged.set(action, text)
    const accelerators = new Map<string, string[]>()
    const actions = new Map<string, string>()
    for (const [action, text] of merged) {
      const canonical = normaliseAccelerator(text)
      actions.set(action, canonical)
      accelerators.set(canonical, [...(accelerators.get(canonical) ?? []), action])
    }
    byAccelerator.value = accelerators
    byAction.value = actions
  }

  function use(profileId: string, overrides: Readonly<Record<string, string>>): void {
    const id = profileId in shortcutProfiles ? profileId : defaultProfileId
    profileName.value = id
    load(shortcutProfiles[id], overrides)
  }

  const manager = {
    /** Set while the settings record a combination: then no key runs an action. */
    capturing: false,
    get byAccelerator(): ReadonlyMap<string, readonly string[]> {
      return byAccelerator.value
    },
    get byAction(): ReadonlyMap<string, string> {
      return byAction.value
    },
    get profileName(): string {
      return profileName.value
    },
    load,
    use,
    actionsFor(event: KeyLike): readonly string[] {
      const accelerator = manager.capturing ? null : acceleratorOfEvent(event)
      return accelerator === null ? [] : (byAccelerator.value.get(accelerator) ?? [])
    },
    accelerator(actionId: string): string | null {
      return byAction.value.get(actionId) ?? null
    },
    label(actionId: string): string | null {
      const accelerator = byAction.value.get(actionId)
      return accelerator === undefined ? null : displayAccelerator(accelerator, mac)
    },
    get conflicts(): Conflict[] {
      return [...byAccelerator.value]
        .filter(([, actions]) => actions.length > 1)
        .map(([accelerator, actions]) => ({ accelerator, actions }))
    },
    get bindings(): [string, string][] {
      return [...byAction.value]
    },
  }
  use(defaultProfileId, {})
  return manager
}

export type ShortcutManager = ReturnType<typeof createShortcutManager>

export const shortcutManager = createShortcutManager()
