// The namespaces of hub, AI, archives and diagnostics, with the number of texts
// each holds in every language (781 in all).
export default {
  sync: 156,
  share: 60,
  ai: 154,
  assistant: 18,
  noteFields: 26,
  research: 62,
  story: 31,
  transcribe: 27,
  archive: 36,
  feedback: 48,
  update: 19,
  releaseNotes: 10,
  tour: 134,
}
