import { usePreferredDark } from '@vueuse/core'
import { defineStore } from 'pinia'
import { computed, reactive, ref, watch } from 'vue'
import { setInterfaceLanguage } from '@/i18n'
import { applyPrefs } from '../prefs/applyPrefs'
import { defaultPrefs, loadPrefs, prefsStorageKey, type Preferences } from '../prefs/preferences'
import { builtinPresets, type StylePreset } from '../prefs/presets'
import { resolveVariant } from '../theme/applyTheme'
import { shortcutManager } from '../shortcuts/shortcutManager'
import { copyTheme } from '../theme/tokens'
import { nextRequest, type RequestSignal } from './requestSignal'

export const zoomLimits = { min: 0.7, max: 1.6 } as const

export function clampZoom(z: number): number {
  return Math.min(zoomLimits.max, Math.max(zoomLimits.min, Math.round(z * 100) / 100))
}

/** The standard layout that a layout reset asks for. */
const defaultLayoutName = 'invoeren'

export type PrefsSection = 'appearance' | 'typography' | 'layout' | 'card' | 'toolbar' | 'shortcuts'

function saveToStorage(prefs: Preferences): void {
  try {
    localStorage.setItem(prefsStorageKey, JSON.stringify(prefs))
  } catch {
    // Storage full or unavailable: the change holds until the page reloads.
  }
}

/**
 * The user's preferences, written straight through: every change is applied to the
 * document and saved at once. Created before the page is mounted, so the first paint
 * already has the user's look and language.
 */
export const usePrefsStore = defineStore('prefs', () => {
  const prefs = reactive(loadPrefs()) as Preferences
  const systemDark = usePreferredDark()
  const resolved = computed(() => resolveVariant(prefs.mode, systemDark.value))
  const presets = computed<StylePreset[]>(() => [...builtinPresets, ...prefs.customPresets])
  const layoutRequest = ref<RequestSignal<{ name: string }> | null>(null)
  const templateRequest = ref<string | null>(null)

  watch(
    () =>
      [prefs.mode, prefs.theme, prefs.font, prefs.fontSize, prefs.zoom, prefs.listScale, prefs.density, systemDark.value] as const,
    () => applyPrefs(prefs, systemDark.value),
    { deep: true, immediate: true },
  )
  watch(prefs, () => saveToStorage(prefs), { deep: true })
  watch(
    () => prefs.language,
    (code) => {
      document.documentElement.lang = setInterfaceLanguage(code)
    },
    { immediate: true },
  )
  watch(
    () => prefs.shortcuts,
    (shortcuts) => shortcutManager.use(shortcuts.profile, { ...shortcuts.overrides }),
    { deep: true, immediate: true },
  )

  function requestLayout(name: string): void {
    layoutRequest.value = nextRequest(layoutRequest.value, { name })
  }

  function applyPreset(id: string): void {
    const preset = presets.value.find((p) => p.id === id)
    if (!preset) return
    prefs.theme = copyTheme(preset.theme)
    prefs.mode = preset.mode
    prefs.font = preset.font
    prefs.fontSize = preset.fontSize
    prefs.listScale = preset.listScale
    prefs.density = preset.density
    prefs.preset = preset.id
    if (preset.layout) requestLayout(preset.layout)
    templateRequest.value = preset.cardTemplate
  }

  function savePreset(name: string, cardTemplate: string | null, layout: string | null): StylePreset | null {
    const trimmed = name.trim()
    if (!trimmed) return null
    const preset: StylePreset = {
      id: `own-${Date.now().toString(36)}`,
      name: trimmed,
      description: '',
      theme: copyTheme(prefs.theme, trimmed),
      mode: prefs.mode,
      font: prefs.font,
      fontSize: prefs.fontSize,
      listScale: prefs.listScale,
      density: prefs.density,
      layout,
      cardTemplate,
      custom: true,
    }
    prefs.customPresets.push(preset)
    prefs.preset = preset.id
    return preset
  }

  function deletePreset(id: string): void {
    prefs.customPresets = prefs.customPresets.filter((p) => p.id !== id)
    if (prefs.preset === id) prefs.preset = null
  }

  function setZoom(z: number): void {
    prefs.zoom = clampZoom(z)
  }

  function reset(section: PrefsSection | string): void {
    const fresh = defaultPrefs()
    switch (section) {
      case 'appearance':
        prefs.language = fresh.language
        prefs.mode = fresh.mode
        prefs.theme = fresh.theme
        prefs.preset = null
        break
      case 'typography':
        prefs.font = fresh.font
        prefs.fontSize = fresh.fontSize
        prefs.zoom = fresh.zoom
        prefs.listScale = fresh.listScale
        prefs.density = fresh.density
        break
      case 'layout':
        prefs.lastLayout = null
        requestLayout(defaultLayoutName)
        break
      case 'card':
        prefs.card = fresh.card
        break
      case 'toolbar':
        prefs.toolbar = fresh.toolbar
        break
      default:
        prefs.shortcuts = fresh.shortcuts
    }
  }

  return {
    prefs,
    resolved,
    presets,
    layoutRequest,
    templateRequest,
    requestLayout,
    applyPreset,
    savePreset,
    deletePreset,
    setZoom,
    reset,
  }
})
