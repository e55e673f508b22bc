// The fixed keys of the key-value tables and the forms of their values. `meta`
// holds plain text; `settings` holds JSON text (a JSON string keeps its quotes).

export const metaKeys = [
  'schema_version',
  'tree_name',
  'created_at',
  'app_version',
  'active_branch',
  'device_id',
  'reference_person_id',
  'favorite_person_ids',
  'hub_id',
  'hub_url',
  'hub_tree_id',
  'hub_account_id',
  'hub_role',
  'last_pulled_hub_seq',
  'linked_at',
  'media_download',
  'shared_by',
  'import_under_way',
  'hub_link_unfinished',
] as const

const branchStatusAgreedPrefix = 'branch_status_agreed.'

/** One key per branch: the status last agreed with the hub. */
export type BranchStatusAgreedKey = `${typeof branchStatusAgreedPrefix}${string}`

export type MetaKey = (typeof metaKeys)[number] | BranchStatusAgreedKey

export function branchStatusAgreedKey(branchId: string): BranchStatusAgreedKey {
  return `${branchStatusAgreedPrefix}${branchId}`
}

export interface PrivacyRules {
  livingWithinYears: number
  deceasedWithinYears: number
}

export interface RuleProfile {
  profile: string
  overrides: Record<string, unknown>
  custom?: unknown[]
}

/** The value forms of the settings keys. Readers still check what they find: a value may come from elsewhere. */
export interface SettingForms {
  rules: RuleProfile
  privacy_rules: PrivacyRules
  locale: string
  'shortcuts-profile': string
  autosnapshot_minutes: number
  reports: Record<string, unknown>
  historical_custom: unknown[]
  ai: Record<string, unknown>
  'ai.enabled': boolean
  'ui.personList': { columns: unknown[]; sort: { column: string; dir: string }; dateFull: boolean }
  autocomplete: { places: boolean; minChars: number }
  'ui.kinship': boolean
  'tree-view': Record<string, unknown>
  'card-templates': unknown[]
  'tree-card-offsets': Record<string, unknown>
  'map-view': { center: unknown; zoom: unknown }
}

export type SettingKey = keyof SettingForms
