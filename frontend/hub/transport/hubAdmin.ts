// A hub's administration: invitations, the account's devices and the audit trail.
import { hubPath } from './hubPath'
import { hubRequest } from './hubRequest'
import { readAuditEvents, readDevices, readInvites, type AuditEvent, type HubDevice, type HubInvite } from './adminWire'

export const hubAdmin = {
  async invites(hubId: string): Promise<HubInvite[]> {
    return readInvites(await hubRequest(hubId, 'GET', '/v1/invites'))
  },
  async revokeInvite(hubId: string, inviteId: string): Promise<void> {
    await hubRequest(hubId, 'DELETE', hubPath`/v1/invites/${inviteId}`)
  },
  async devices(hubId: string): Promise<HubDevice[]> {
    return readDevices(await hubRequest(hubId, 'GET', '/v1/devices', { query: [['all', '1']] }))
  },
  async removeDevice(hubId: string, deviceId: string): Promise<void> {
    await hubRequest(hubId, 'DELETE', hubPath`/v1/devices/${deviceId}`)
  },
  async audit(hubId: string, limit = 100): Promise<AuditEvent[]> {
    return readAuditEvents(await hubRequest(hubId, 'GET', '/v1/audit', { query: [['limit', String(limit)]] }))
  },
}
