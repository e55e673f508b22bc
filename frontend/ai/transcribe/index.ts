// Transcription of scanned records: the feature, the applier of its proposals and the
// transcript text.
import { registerAiFeature } from '../features/registry'
import { transcribeFeature, transcribeScan } from './transcribeScan'

registerAiFeature({ id: transcribeFeature, labelKey: 'ai.features.transcribe', run: transcribeScan })

export * from './prepareImage'
export * from './queries/mediaContext'
export * from './queries/transcriptContext'
export * from './queries/transcriptFieldKnown'
export * from './transcriptApplier'
export * from './transcribeScan'
export * from './transcriptDate'
export * from './transcriptFieldsRequest'
export * from './transcriptionRequest'
export * from './transcriptText'
