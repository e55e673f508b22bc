import { invokePlugin } from './platform/channel'

export async function exitApp(code = 0): Promise<void> {
  await invokePlugin('process', 'exit', { code })
}

export async function restartApp(): Promise<void> {
  await invokePlugin('process', 'restart')
}
