import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { invoke } from '@/shell/platform/channel'
import { logError, logWarn } from './logBridge'

useBackend()

async function lastLogLine(text: string): Promise<string | undefined> {
  const log = await invoke<string>('recent_log', { lines: 200 })
  return log.split('\n').find((line) => line.includes(text))
}

describe('the log bridge', () => {
  it('writes a record with its level and the caller named in the stack as target', async () => {
    async function saveTheTree(): Promise<void> {
      await logError('the tree could not be saved')
    }
    await saveTheTree()
    await logWarn('a warning without a named caller')
    expect(await lastLogLine('the tree could not be saved')).toMatch(
      /^\[\d{4}-\d{2}-\d{2}\]\[\d{2}:\d{2}:\d{2}\]\[webview::saveTheTree@.+logBridge\.backend\.test\.ts:\d+:\d+\]\[ERROR\] the tree could not be saved$/,
    )
    expect(await lastLogLine('a warning without a named caller')).toMatch(/\]\[webview::.+\]\[WARN\] a warning without a named caller$/)
  })
})
