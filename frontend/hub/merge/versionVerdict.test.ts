import { describe, expect, it } from 'vitest'
import { versionVerdict } from './versionVerdict'

describe('the version verdict', () => {
  it.each([
    [{ protocol: 1, schemaVersion: 6, hubVersion: '2.4.0' }, null],
    [{ protocol: 2, schemaVersion: 6, hubVersion: '3.0.0' }, { update: 'app', hubVersion: '3.0.0' }],
    [{ protocol: 2, schemaVersion: 5 }, { update: 'app', hubVersion: null }],
    [{ protocol: 1, schemaVersion: 7, hubVersion: '2.5.0' }, { update: 'app', hubVersion: '2.5.0' }],
    [{ protocol: 1, schemaVersion: 5, hubVersion: '1.0.0' }, { update: 'hub', hubVersion: '1.0.0' }],
    [{ protocol: 0, schemaVersion: 6 }, { update: 'hub', hubVersion: null }],
    [{ protocol: 0, schemaVersion: 9 }, { update: 'hub', hubVersion: null }],
    [{ protocol: 1 }, { update: 'hub', hubVersion: null }],
    [{}, { update: 'hub', hubVersion: null }],
    // Numbers sent as text are no numbers.
    [{ protocol: '1', schemaVersion: '6' }, { update: 'hub', hubVersion: null }],
    [{ protocol: '2', schemaVersion: 6 }, { update: 'hub', hubVersion: null }],
    [{ protocol: 1, schemaVersion: 6.5 }, { update: 'app', hubVersion: null }],
    [{ protocol: 2, schemaVersion: 6, hubVersion: 3 }, { update: 'app', hubVersion: null }],
  ])('%j: %j', (answer, verdict) => {
    expect(versionVerdict(answer)).toEqual(verdict)
  })
})
