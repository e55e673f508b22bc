// @vitest-environment jsdom
// The AI page without a tree: the global switch, the connection cards with the Codex
// warning, the key form and the program's path, with the back end answered here.
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { setTransport, type Json } from '@/shell/platform/channel'
import { openPanelEvent } from '@/shell/workspace/dockHandle'
import { useAiStore } from '../stores/ai'
import { useAssistantStore } from '../stores/assistant'
import { aiPrefsKey } from '../stores/aiPrefs'
import type { AiCliStatus } from '../backendCommands'
import AiSection from './AiSection.vue'

interface Call {
  command: string
  args: Record<string, unknown>
}

let calls: Call[]
let storedKeys: Set<string>
let cliAnswer: AiCliStatus
let pickedFile: string | null

function answer(command: string, args: Record<string, unknown>): Json {
  switch (command) {
    case 'ai_key_status':
      return { present: storedKeys.has(String(args.provider)) }
    case 'ai_key_set':
      storedKeys.add(String(args.provider))
      return null
    case 'ai_key_clear':
      storedKeys.delete(String(args.provider))
      return null
    case 'ai_cli_status':
      return cliAnswer as unknown as Json
    case 'plugin:dialog|open':
      return pickedFile
    case 'plugin:opener|open_url':
      return null
    default:
      throw new Error(`unexpected ${command}`)
  }
}

const commandsCalled = (name: string) => calls.filter((call) => call.command === name).map((call) => call.args)

beforeEach(() => {
  localStorage.clear()
  calls = []
  storedKeys = new Set()
  cliAnswer = { found: true, path: '/usr/local/bin/claude', version: '2.1.0 (Claude Code)', loggedIn: true, detail: null }
  pickedFile = null
  setTransport({
    async call(command, args) {
      calls.push({ command, args: structuredClone(args) })
      return answer(command, args)
    },
    assetUrl: (path) => path,
  })
  setActivePinia(createPinia())
  vi.spyOn(toast, 'success').mockImplementation(() => 0)
  vi.spyOn(toast, 'error').mockImplementation(() => 0)
})
afterEach(() => {
  setTransport(null)
  vi.restoreAllMocks()
})

async function mountPage(prefs: Record<string, unknown> = {}): Promise<VueWrapper> {
  localStorage.setItem(aiPrefsKey, JSON.stringify(prefs))
  const wrapper = mount(AiSection, { global: { plugins: [i18n] }, attachTo: document.body })
  await flushPromises()
  return wrapper
}

const card = (wrapper: VueWrapper, id: string) => wrapper.get(`[data-connection=${id}]`)
const buttonNamed = (wrapper: VueWrapper, name: string) => wrapper.findAll('button').find((button) => button.text() === name)

describe('the AI page', () => {
  it('shows only the switch while AI is off and asks for the key once it is switched on', async () => {
    const wrapper = await mountPage()
    expect(wrapper.findAll('h3').map((heading) => heading.text())).toEqual(['AI (optioneel)'])
    expect(wrapper.find('[role=radiogroup]').exists()).toBe(false)
    expect(calls).toEqual([])

    await wrapper.get('input[type=checkbox]').setValue(true)
    await flushPromises()
    expect(JSON.parse(localStorage.getItem(aiPrefsKey)!).enabled).toBe(true)
    expect(commandsCalled('ai_key_status')).toEqual([{ provider: 'anthropic' }])
    expect(wrapper.findAll('[data-connection]').map((element) => element.attributes('data-connection'))).toEqual([
      'api',
      'openai',
      'google',
      'claudeCli',
      'codexCli',
    ])
    expect(card(wrapper, 'api').classes()).toContain('border-acc')
    expect(wrapper.get('[data-testid=ai-key-state]').text()).toBe('Nog geen sleutel opgeslagen.')
    // No tree is open: no tree section, and nothing to test against.
    expect(wrapper.find('[data-testid=ai-tree-settings]').exists()).toBe(false)
    expect(buttonNamed(wrapper, 'Verbinding testen')!.attributes('disabled')).toBeDefined()
    wrapper.unmount()
  })

  it('stores a trimmed key, empties the field and never shows the key back; clears it again', async () => {
    const wrapper = await mountPage({ enabled: true })
    const field = wrapper.get('input[type=password]')
    const save = () => buttonNamed(wrapper, 'Opslaan')!
    expect(field.attributes('autocomplete')).toBe('off')
    expect(field.attributes('placeholder')).toBe('sk-ant-…')
    await field.setValue('   ')
    expect(save().attributes('disabled')).toBeDefined()
    await wrapper.get('form').trigger('submit')
    await flushPromises()
    expect(commandsCalled('ai_key_set')).toEqual([])

    await field.setValue('  sk-ant-secret-123  ')
    expect(save().attributes('disabled')).toBeUndefined()
    await wrapper.get('form').trigger('submit')
    await flushPromises()
    expect(commandsCalled('ai_key_set')).toEqual([{ provider: 'anthropic', key: 'sk-ant-secret-123' }])
    expect((field.element as HTMLInputElement).value).toBe('')
    expect(wrapper.get('[data-testid=ai-key-state]').text()).toBe('Sleutel opgeslagen in de sleutelbos (••••••••)')
    expect(document.body.innerHTML).not.toContain('secret-123')

    await buttonNamed(wrapper, 'Wissen')!.trigger('click')
    await flushPromises()
    expect(commandsCalled('ai_key_clear')).toEqual([{ provider: 'anthropic' }])
    expect(wrapper.get('[data-testid=ai-key-state]').text()).toBe('Nog geen sleutel opgeslagen.')
    expect(buttonNamed(wrapper, 'Wissen')).toBeUndefined()
    wrapper.unmount()
  })

  it('asks for the Codex warning once and keeps the old connection until it is accepted', async () => {
    const wrapper = await mountPage({ enabled: true, connection: 'openai' })
    const ai = useAiStore()
    const codexRadio = () => card(wrapper, 'codexCli').get('input[type=radio]')

    await codexRadio().trigger('click')
    expect(ai.connection).toBe('openai')
    expect(wrapper.findAll<HTMLInputElement>('input[type=radio]').map((radio) => radio.element.checked)).toEqual([false, true, false, false, false])
    expect(card(wrapper, 'codexCli').find('[data-testid=codex-warning]').exists()).toBe(true)
    await buttonNamed(wrapper, 'Annuleren')!.trigger('click')
    expect(card(wrapper, 'codexCli').find('[data-testid=codex-warning]').exists()).toBe(false)
    expect(ai.connection).toBe('openai')

    // Another connection closes the waiting warning and switches at once.
    await codexRadio().trigger('click')
    await card(wrapper, 'google').get('input[type=radio]').trigger('click')
    expect(ai.connection).toBe('google')
    expect(card(wrapper, 'codexCli').find('[data-testid=codex-warning]').exists()).toBe(false)
    expect(wrapper.findAll<HTMLInputElement>('input[type=radio]').map((radio) => radio.element.checked)).toEqual([false, false, true, false, false])

    cliAnswer = { found: false, path: null, version: null, loggedIn: null, detail: null }
    await codexRadio().trigger('click')
    await buttonNamed(wrapper, 'Codex toch gebruiken')!.trigger('click')
    await flushPromises()
    expect(ai.connection).toBe('codexCli')
    expect(ai.codexAck).toBe(true)
    expect(commandsCalled('ai_cli_status').at(-1)).toEqual({ kind: 'codex', path: null })
    // The standing warning of the chosen card stays; the program was not found.
    expect(card(wrapper, 'codexCli').text()).toContain('Uitgezet: zoeken op internet')
    expect(wrapper.get('[data-testid=cli-status]').text()).toContain('Codex is niet gevonden.')

    await card(wrapper, 'api').get('input[type=radio]').trigger('click')
    await codexRadio().trigger('click')
    expect(ai.connection).toBe('codexCli')
    wrapper.unmount()
  })

  it('checks a program the user chose and searches normally again', async () => {
    const wrapper = await mountPage({ enabled: true, connection: 'claudeCli' })
    const ai = useAiStore()
    expect(wrapper.get('[data-testid=cli-status]').text()).toBe('Gevonden: versie 2.1.0 (Claude Code) (/usr/local/bin/claude)Ingelogd.')
    expect(wrapper.find('[data-testid=ai-tree-settings]').exists()).toBe(false)

    pickedFile = '/opt/tools/claude'
    await buttonNamed(wrapper, 'Pad kiezen')!.trigger('click')
    await flushPromises()
    expect(commandsCalled('plugin:dialog|open').at(-1)).toMatchObject({ title: 'Kies het programma claude', multiple: false, directory: false })
    expect(ai.cliPath).toBe('/opt/tools/claude')
    expect(commandsCalled('ai_cli_status').at(-1)).toEqual({ kind: 'claude', path: '/opt/tools/claude' })
    expect(wrapper.get('[data-testid=cli-status]').text()).toContain('Eigen pad: /opt/tools/claude')

    // Cancelling the dialog keeps the path.
    pickedFile = null
    await buttonNamed(wrapper, 'Pad kiezen')!.trigger('click')
    await flushPromises()
    expect(ai.cliPath).toBe('/opt/tools/claude')

    await buttonNamed(wrapper, 'Gewoon zoeken')!.trigger('click')
    await flushPromises()
    expect(ai.cliPath).toBe('')
    expect(commandsCalled('ai_cli_status').at(-1)).toEqual({ kind: 'claude', path: null })
    expect(buttonNamed(wrapper, 'Gewoon zoeken')).toBeUndefined()

    const model = card(wrapper, 'claudeCli').get('select')
    expect(model.findAll('option').map((option) => option.text())).toEqual([
      'Claude Sonnet (snel en zuinig)',
      'Claude Haiku (snelst)',
      'Claude Opus (krachtigst, telt zwaarder)',
      'Standaard van Claude Code',
    ])
    await model.setValue('')
    expect(ai.cliModel).toBe('')
    wrapper.unmount()
  })

  it('offers the models of the chosen API provider and opens its key console', async () => {
    const wrapper = await mountPage({ enabled: true, connection: 'google' })
    const ai = useAiStore()
    const model = card(wrapper, 'google').get('select')
    expect(model.findAll('option').map((option) => option.text())).toEqual(['Gemini 3.1 Pro (preview)', 'Gemini 3.5 Flash-Lite', 'Gemini 3.1 Flash-Lite'])
    expect((model.element as HTMLSelectElement).value).toBe('gemini-3.5-flash-lite')
    await model.setValue('gemini-3.1-pro-preview')
    expect(ai.googleModel).toBe('gemini-3.1-pro-preview')
    expect(card(wrapper, 'google').text()).toContain('API-sleutel (Google)')
    expect(commandsCalled('ai_key_status')).toEqual([{ provider: 'google' }])

    await buttonNamed(wrapper, 'Website openen')!.trigger('click')
    await flushPromises()
    expect(commandsCalled('plugin:opener|open_url')).toEqual([{ url: 'https://aistudio.google.com/app/apikey' }])
    wrapper.unmount()
  })

  it('opens the assistant window when it is chosen, folding the bubble, and keeps the screenshot preview as the inverse of skipping it', async () => {
    const wrapper = await mountPage({ enabled: true })
    const ai = useAiStore()
    const assistant = useAssistantStore()
    assistant.open = true
    const opened: unknown[] = []
    const listener = (event: Event) => opened.push((event as CustomEvent).detail)
    window.addEventListener(openPanelEvent, listener)
    const mode = wrapper.findAll('select').at(-1)!
    await mode.setValue('panel')
    window.removeEventListener(openPanelEvent, listener)
    expect(ai.assistantMode).toBe('panel')
    expect(opened).toEqual(['assistant'])
    expect(assistant.open).toBe(false)

    const preview = wrapper.findAll('input[type=checkbox]').at(-1)!
    expect((preview.element as HTMLInputElement).checked).toBe(true)
    await preview.setValue(false)
    expect(ai.skipImagePreview).toBe(true)
    wrapper.unmount()
  })
})
