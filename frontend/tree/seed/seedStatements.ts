// What a new tree holds besides its schema: the built-in religions, the built-in
// spelling variants and the default settings. Sent in the tree's first data batch.
import type { SettingForms, SettingKey } from '../schema/keys'
import type { Statement } from '../sql'
import { uuidV7 } from '../uuid'
import { givenNameVariants } from './givenNames'
import { placeVariants } from './places'
import { builtinReligions } from './religions'
import { surnameVariants } from './surnames'
import type { VariantGroup } from './variantGroup'

export type VariantKind = 'given' | 'surname' | 'place'

export const builtinVariantGroups: readonly (readonly [VariantKind, readonly VariantGroup[]])[] = [
  ['given', givenNameVariants],
  ['surname', surnameVariants],
  ['place', placeVariants],
]

type SettingEntry = { [K in SettingKey]: readonly [K, SettingForms[K]] }[SettingKey]

export const defaultSettings: readonly SettingEntry[] = [
  ['locale', 'nl'],
  ['shortcuts-profile', 'aldfaer'],
  ['rules', { profile: 'default', overrides: {} }],
  ['autosnapshot_minutes', 15],
  ['privacy_rules', { livingWithinYears: 110, deceasedWithinYears: 0 }],
]

function religionStatements(): Statement[] {
  return builtinReligions.map(({ id, name, parentId }) => ({
    sql: 'INSERT INTO religions (id, name, parent_id, is_builtin) VALUES (?, ?, ?, 1)',
    params: [id, name, parentId],
  }))
}

/** One row per distinct variant of each group; a group that lists a variant twice gives it once. */
export function variantStatements(
  groups: readonly (readonly [VariantKind, readonly VariantGroup[]])[] = builtinVariantGroups,
  newId: () => string = uuidV7,
): Statement[] {
  return groups.flatMap(([kind, kindGroups]) =>
    kindGroups.flatMap(([canonical, variants]) =>
      [...new Set(variants)].map((variant) => ({
        sql: 'INSERT OR IGNORE INTO name_variants (id, kind, canonical, variant, is_builtin) VALUES (?, ?, ?, ?, 1)',
        params: [newId(), kind, canonical, variant],
      })),
    ),
  )
}

function settingStatements(): Statement[] {
  return defaultSettings.map(([key, value]) => ({
    sql: 'INSERT INTO settings (key, value) VALUES (?, ?)',
    params: [key, JSON.stringify(value)],
  }))
}

/** The seed of a new tree; reads nothing, so it can be built before the tree exists. */
export function seedStatements(): Statement[] {
  return [...religionStatements(), ...variantStatements(), ...settingStatements()]
}
