// Transcription of scanned records: the feature, the applier of its proposals and the
// transcript text.
import { registerAiFeature } from '../features/registry'
import { proposeTranscriptFields, transcribeFieldsFeature } from './proposeTranscriptFields'
import { transcribeFeature, transcribeScan } from './transcribeScan'

registerAiFeature({ id: transcribeFeature, labelKey: 'ai.features.transcribe', run: transcribeScan })
registerAiFeature({ id: transcribeFieldsFeature, labelKey: 'ai.features.transcribeFields', bulk: true, run: proposeTranscriptFields })

export * from './checkTranscriptFieldItems'
export * from './prepareImage'
export * from './proposeTranscriptFields'
export * from './queries/mediaContext'
export * from './queries/transcriptContext'
export * from './queries/transcriptFieldKnown'
export * from './transcriptApplier'
export * from './transcriptFieldApplier'
export * from './transcribeScan'
export * from './transcriptDate'
export * from './transcriptFieldsRequest'
export * from './transcriptionRequest'
export * from './transcriptText'
