import { describe, expect, it } from 'vitest'
import { directWritePurposes } from '@/tree/directWrites'
import { IMPORT_TABLES } from '../import'

describe('the direct write of an import', () => {
  it('may write exactly the tables an import fills', () => {
    expect([...directWritePurposes.import.tables].sort()).toEqual([...IMPORT_TABLES].sort())
  })
})
