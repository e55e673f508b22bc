// Changes other clients parked on the hub for this tree, taken in for review.
import { hubPath } from './hubPath'
import { hubRequest } from './hubRequest'
import { readParkedIntents, type ParkedIntent } from './adminWire'

export function hubParkedIntents(hubId: string) {
  return {
    async list(tree: string): Promise<ParkedIntent[]> {
      return readParkedIntents(await hubRequest(hubId, 'GET', hubPath`/v1/trees/${tree}/parked-intents`))
    },
    async remove(tree: string, intentId: string): Promise<void> {
      await hubRequest(hubId, 'DELETE', hubPath`/v1/trees/${tree}/parked-intents/${intentId}`)
    },
  }
}
