// The AI life story of a deceased person: the feature, the applier of its proposals and
// the stored story text.
import { registerAiFeature } from '../features/registry'
import { storyFeature, writeLifeStory } from './writeLifeStory'

registerAiFeature({ id: storyFeature, labelKey: 'ai.features.story', run: writeLifeStory })

export * from './checkStory'
export * from './storyApplier'
export * from './storyRegister'
export * from './storyRequest'
export * from './storyText'
export * from './writeLifeStory'
