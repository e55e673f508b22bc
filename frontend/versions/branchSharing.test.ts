import { describe, expect, it } from 'vitest'
import { branchSharing, provideBranchSharing, type BranchSharing } from './branchSharing'

const sharing = (mayShare: boolean): BranchSharing => ({
  mayShare: () => mayShare,
  share: () => Promise.reject(new Error('not here')),
  countRefused: () => Promise.resolve(0),
  acknowledgeRefused: () => Promise.resolve(),
  syncNow: () => undefined,
})

describe('the branch sharing', () => {
  it('is missing until a room provides it, and refuses a second room', () => {
    expect(branchSharing()).toBeNull()
    const hub = sharing(true)
    provideBranchSharing(hub, 'hub')
    expect(branchSharing()).toBe(hub)
    expect(() => provideBranchSharing(sharing(false), 'archives')).toThrow('archives provides the branch sharing, which hub already does')
    expect(branchSharing()?.mayShare()).toBe(true)
  })
})
