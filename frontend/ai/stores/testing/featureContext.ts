// The context a feature test runs a feature in: a test tree, a stand-in provider and
// the default settings with the catalogue's default model.
import { defaultAiSettings, type AiSettings } from '../../core/settings'
import type { AiProviderAdapter } from '../../providers/AiProviderAdapter'
import type { CommandBus } from '@/versions/CommandBus'
import type { TreeDb } from '@/tree/TreeDb'
import type { AiFeatureContext } from '../ai'

export function testFeatureContext(
  tree: { db: TreeDb; bus: CommandBus },
  provider: AiProviderAdapter,
  now: Date,
  settings: Partial<AiSettings> = {},
): AiFeatureContext {
  return { db: tree.db, bus: tree.bus, provider, settings: { ...defaultAiSettings, model: 'claude-sonnet-5-5', ...settings }, now }
}
