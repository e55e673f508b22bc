// Where the person reads how to update their own hub: the sync window points there when
// the hub is older than this program.
import { invokePlugin } from '@/shell/platform/channel'

export const hubDocumentationAddress = 'https://verdalin.nl/docs/hub'

export async function openHubDocumentation(): Promise<void> {
  await invokePlugin('opener', 'open_url', { url: hubDocumentationAddress })
}
