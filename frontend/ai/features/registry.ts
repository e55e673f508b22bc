// One process-wide map from AI feature id to its entry, filled as the feature modules
// load. The id is also the `feature` of the feature's runs, usage rows and payload
// previews, so menus and the usage overview can name a run by its label.
import type { AiFeatureContext } from '../stores/ai'

export interface AiFeatureEntry<Options = never, Result = unknown> {
  id: string
  /** Message key of the feature's name. */
  labelKey: string
  /** Works through many records in one run (offered as a bulk action). */
  bulk?: boolean
  run(context: AiFeatureContext, options: Options): Promise<Result>
}

// Entries keep their own option types; a caller that looks one up knows what it runs.
type AnyAiFeature = AiFeatureEntry<never, unknown>

const features = new Map<string, AnyAiFeature>()

/** Registering an id again replaces its entry. */
export function registerAiFeature<Options, Result>(entry: AiFeatureEntry<Options, Result>): void {
  features.set(entry.id, entry)
}

export function aiFeature(id: string): AnyAiFeature | undefined {
  return features.get(id)
}

/** The registered features in the order they registered. */
export function aiFeatures(): AnyAiFeature[] {
  return [...features.values()]
}
