import { describe, expect, it } from 'vitest'
import { latestSchemaVersion, schemaMigrations } from '@/tree/schema/migrations'
import { syncTables } from '../syncTables'
import { hubSchemaVersion } from './protocol'

describe('the schema version sent to a hub', () => {
  it('covers every migration that changes a table whose rows travel', () => {
    expect(hubSchemaVersion).toBeLessThanOrEqual(latestSchemaVersion)
    const travelling = new Set(syncTables)
    const later = schemaMigrations.filter((migration) => migration.version > hubSchemaVersion)
    const touched = later.flatMap((migration) =>
      [...migration.sql.matchAll(/\b(?:ALTER|CREATE|DROP)\s+TABLE\s+(?:IF\s+(?:NOT\s+)?EXISTS\s+)?(\w+)/gi)]
        .map((match) => match[1]!.toLowerCase())
        .filter((table) => travelling.has(table))
        .map((table) => `${migration.version}: ${table}`),
    )
    // A migration listed here changes what travels: raise the version sent to hubs with it.
    expect(touched).toEqual([])
  })
})
