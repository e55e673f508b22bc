/**
 * How many texts each namespace holds, in every language. The catalogue check
 * holds the namespaces listed here to these numbers, so a key dropped or added
 * in all three languages at once does not slip through.
 */
export const namespaceCounts: Readonly<Record<string, number>> = {
  // hub, AI, archives and diagnostics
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
  // tooltips
  tips: 668,
}
