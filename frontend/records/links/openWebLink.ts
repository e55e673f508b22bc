import { invokePlugin } from '@/shell/platform/channel'
import { checkedWebAddress } from './webAddress'

/** Opens a stored link in the system's browser; anything but an http or https address is refused. */
export async function openWebLink(url: string): Promise<void> {
  await invokePlugin('opener', 'open_url', { url: new URL(checkedWebAddress(url)).href })
}
