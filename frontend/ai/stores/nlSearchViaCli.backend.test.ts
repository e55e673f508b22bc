// @vitest-environment jsdom
// The plain-language search through Claude Code on this computer, from the search
// store to a stand-in program run by the real back end, and back.
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, expect, it, vi } from 'vitest'
import { toast } from 'vue-sonner'
import { useBackend } from '../../../tests/support/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { nlSearchSchema, nlSearchSystemPrompt } from '../features/nlSearch/nlSearchRequest'
import { jsonLines, standInProgram } from '../providers/testing/standInProgram'
import { aiPrefsKey } from './aiPrefs'
import { useAiStore } from './ai'
import { useNlSearchStore } from './nlSearch'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  vi.spyOn(toast, 'error').mockImplementation(() => 0)
})
afterEach(async () => {
  vi.restoreAllMocks()
  await treeStore.close()
})

it('translates a sentence through the program with the user’s model and books it at no cost', async () => {
  const claude = standInProgram(home, 'claude')
  const translation = { match: 'all', conditions: [{ field: 'sex', op: 'eq', value: 'F' }], untranslated: [], explanation: 'Vrouwen.' }
  claude.reply({
    stdout: jsonLines({
      type: 'result',
      subtype: 'success',
      is_error: false,
      result: '',
      structured_output: translation,
      usage: { input_tokens: 2100, output_tokens: 60 },
      modelUsage: { 'claude-haiku-4-5-20251001': {} },
    }),
  })
  localStorage.setItem(aiPrefsKey, JSON.stringify({ enabled: true, connection: 'claudeCli', cliModel: 'haiku', cliPath: claude.path }))
  expect(await treeStore.create(scratchFolder(home), 'Familie Zoek')).toBe(true)
  const ai = useAiStore()
  await ai.loadTree()
  await ai.setTreeEnabled(true)
  await expect.poll(() => ai.cliInfo).toMatchObject({ found: true, path: claude.path })

  const search = useNlSearchStore()
  const translated = search.translate('alle vrouwen')
  await expect.poll(() => ai.preview).toMatchObject({ feature: 'nlSearch', estimate: { model: 'haiku', costEur: 0 } })
  ai.preview!.resolve(true)
  expect(await translated).toMatchObject({ status: 'done', ast: { match: 'all', conditions: [{ field: 'sex', value: 'F' }] }, explanation: 'Vrouwen.', costEur: 0 })

  const args = claude.arguments()
  expect(args.slice(args.indexOf('--system-prompt-file'), -1)).toEqual(['--system-prompt-file', expect.any(String), '--model', 'haiku', '--json-schema'])
  expect(claude.systemPrompt()).toBe(nlSearchSystemPrompt)
  expect(JSON.parse(args.at(-1)!)).toEqual(nlSearchSchema)
  expect(JSON.parse(claude.input()).message.content).toEqual([{ type: 'text', text: '{"sentence":"alle vrouwen"}' }])
  const db = treeStore.tree!.db
  expect(await db.query('SELECT feature, model, status, input_tokens, output_tokens, cost_eur FROM ai_runs')).toEqual([
    { feature: 'nlSearch', model: 'haiku', status: 'done', input_tokens: 2100, output_tokens: 60, cost_eur: 0 },
  ])
  expect(await db.query('SELECT model, cost_eur FROM ai_usage')).toEqual([{ model: 'haiku', cost_eur: 0 }])
  expect(ai.spent).toBe(0)
})
