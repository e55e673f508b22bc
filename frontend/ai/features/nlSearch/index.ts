// Search in plain language, registered with the AI features when it loads.
import { registerAiFeature } from '../registry'
import { nlSearchFeature, runNlSearch } from './runNlSearch'

registerAiFeature({ id: nlSearchFeature, labelKey: 'ai.features.nlSearch', run: runNlSearch })

export * from './runNlSearch'
