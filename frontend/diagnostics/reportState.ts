// The words for a report's state: the ones this program knows come from the catalogue;
// any other state the endpoint reports is shown as it gave it.
const knownStates = new Set(['queued', 'sent', 'received', 'open', 'closed'])

export function reportStateText(
  state: string,
  t: (key: string) => string,
  te: (key: string) => boolean,
): string {
  const key = `feedback.status.${state}`
  return knownStates.has(state) && te(key) ? t(key) : state
}
