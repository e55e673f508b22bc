// What the map shows: whose facts, which years and types, and whether the living rule holds.

export type MapScopeKind = 'all' | 'person' | 'ancestors' | 'descendants' | 'group'

export interface MapScope {
  kind: MapScopeKind
  id?: string
  /** For `ancestors`: how many steps up; none means the whole ancestry. */
  generations?: number | null
}

export interface MapFilter {
  fromYear?: number | null
  toYear?: number | null
  /** None or empty: every type. */
  types?: readonly string[] | null
  scope?: MapScope | null
  /** Only false turns the living rule off. */
  hideLiving?: boolean
  excludePersons?: readonly string[] | null
}

export interface MapQueryOptions {
  /** A ready set of protected person ids; otherwise read at `now`. */
  hidden?: ReadonlySet<string>
  now?: Date
}
