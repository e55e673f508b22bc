export interface FetchState {
  fetchedAt: string | null
  status: number | null
}

/** A link whose last preview fetch gave no success; a never fetched link is not unreachable. */
export function isUnreachable({ fetchedAt, status }: FetchState): boolean {
  return fetchedAt !== null && (status === null || status < 200 || status > 299)
}
