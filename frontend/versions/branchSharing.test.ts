import { afterEach, describe, expect, it } from 'vitest'
import { clearSlot, fillSlot } from '@/shell/contributions/slots'
import { branchSharing, type BranchSharing } from './branchSharing'

const sharing = (mayShare: boolean): BranchSharing => ({
  mayShare: () => mayShare,
  share: () => Promise.reject(new Error('not here')),
  countRefused: () => Promise.resolve(0),
  acknowledgeRefused: () => Promise.resolve(),
  syncNow: () => undefined,
})

afterEach(() => clearSlot('versions.branchSharing'))

describe('the branch sharing', () => {
  it('is missing until a room provides it, and refuses a second room', () => {
    expect(branchSharing()).toBeNull()
    const hub = sharing(true)
    fillSlot('versions.branchSharing', [hub], 'hub')
    expect(branchSharing()).toBe(hub)
    expect(branchSharing()?.mayShare()).toBe(true)
    fillSlot('versions.branchSharing', [sharing(false)], 'archives')
    expect(() => branchSharing()).toThrow(/archives fills the slot "versions.branchSharing", which takes one entry and hub already filled/)
  })
})
