// Shares of a hub tree, the trees shared with this account, and the hub's orders to
// remove a copy from this device.
import { hubPath } from './hubPath'
import { hubRequest } from './hubRequest'
import {
  newShareBody,
  readShares,
  readSharedWithMeList,
  readWipeOrders,
  shareTermsBody,
  type NewShare,
  type Share,
  type SharedWithMe,
  type ShareTerms,
  type WipeOrder,
} from './adminWire'

export function hubShares(hubId: string) {
  return {
    async list(tree: string): Promise<Share[]> {
      return readShares(await hubRequest(hubId, 'GET', hubPath`/v1/trees/${tree}/shares`))
    },
    async create(tree: string, share: NewShare): Promise<void> {
      await hubRequest(hubId, 'POST', hubPath`/v1/trees/${tree}/shares`, { body: newShareBody(share) })
    },
    async update(tree: string, shareId: string, share: ShareTerms): Promise<void> {
      await hubRequest(hubId, 'PATCH', hubPath`/v1/trees/${tree}/shares/${shareId}`, { body: shareTermsBody(share) })
    },
    async revoke(tree: string, shareId: string, wipe: boolean): Promise<void> {
      await hubRequest(hubId, 'POST', hubPath`/v1/trees/${tree}/shares/${shareId}/revoke`, { body: { wipe } })
    },
    async shared(): Promise<SharedWithMe[]> {
      return readSharedWithMeList(await hubRequest(hubId, 'GET', '/v1/shared'))
    },
    async wipeOrders(): Promise<WipeOrder[]> {
      return readWipeOrders(await hubRequest(hubId, 'GET', '/v1/wipe-orders'))
    },
    async wipeDone(orderId: string): Promise<void> {
      await hubRequest(hubId, 'POST', hubPath`/v1/wipe-orders/${orderId}/done`, { body: {} })
    },
  }
}
