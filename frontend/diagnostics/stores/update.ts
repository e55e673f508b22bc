// The update store: the channel, the hourly check, the offer of a found release when no
// other dialog is in the way, the install with its progress, and going back.
import { defineStore } from 'pinia'
import { ref, watch } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { Channel, invoke } from '@/shell/platform/channel'
import { restartApp } from '@/shell/process'
import { errorToast } from '@/shell/toasts'
import { loadChannel, loadSnoozedVersion, storeChannel, storeSnoozedVersion, type UpdateChannel } from '../updateStorage'

export interface UpdateInfo {
  version: string
  notes: string
  date: string | null
}

export interface DownloadProgress {
  done: number
  total: number | null
}

export const checkIntervalMs = 3_600_000
export const offerRetryMs = 3_000

export const isDialogOpen = () => document.querySelector('[role="dialog"], [role="alertdialog"]') !== null

const messageOf = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure))

export const useUpdateStore = defineStore('update', () => {
  const { t } = i18n.global
  const channel = ref<UpdateChannel>(loadChannel())
  const available = ref<UpdateInfo | null>(null)
  const dialogOpen = ref(false)
  const checking = ref(false)
  const installing = ref(false)
  const installError = ref<string | null>(null)
  const progress = ref<DownloadProgress | null>(null)
  const snoozedVersion = ref<string | null>(loadSnoozedVersion())
  const previous = ref<string | null>(null)
  let hourly: ReturnType<typeof setInterval> | undefined
  let waiting: ReturnType<typeof setInterval> | undefined

  watch(channel, (next) => storeChannel(next))

  function stopWaiting(): void {
    clearInterval(waiting)
    waiting = undefined
  }

  function offerWhenFree(): void {
    stopWaiting()
    if (!isDialogOpen()) {
      dialogOpen.value = true
      return
    }
    waiting = setInterval(() => {
      if (isDialogOpen() || !available.value) return
      stopWaiting()
      if (available.value.version !== snoozedVersion.value) dialogOpen.value = true
    }, offerRetryMs)
  }

  async function check(manual = false): Promise<void> {
    checking.value = true
    try {
      const answer = await invoke<UpdateInfo | null>('check_update', { channel: channel.value, base: null })
      available.value = answer
      if (answer && manual) dialogOpen.value = true
      else if (answer && answer.version !== snoozedVersion.value && !dialogOpen.value) offerWhenFree()
      else if (!answer && manual) toast.info(t('update.upToDate'))
    } catch (failure) {
      if (manual) errorToast(t('update.checkFailed', { message: messageOf(failure) }))
    } finally {
      checking.value = false
    }
  }

  function later(): void {
    dialogOpen.value = false
    snoozedVersion.value = available.value?.version ?? null
    if (snoozedVersion.value) storeSnoozedVersion(snoozedVersion.value)
  }

  async function install(): Promise<void> {
    installing.value = true
    installError.value = null
    progress.value = { done: 0, total: null }
    const onProgress = new Channel<DownloadProgress>()
    onProgress.onmessage = (message) => (progress.value = message)
    try {
      await invoke('install_update', { channel: channel.value, onProgress })
      // Only "nothing newer after all" answers; an install ends this program first.
      await restartApp()
    } catch (failure) {
      installError.value = messageOf(failure)
      errorToast(t('update.installFailed', { message: installError.value }))
    } finally {
      installing.value = false
      progress.value = null
    }
  }

  async function refreshPrevious(): Promise<void> {
    previous.value = await invoke<string | null>('previous_installer').catch(() => null)
  }

  async function revert(): Promise<void> {
    try {
      await invoke('open_previous_installer')
    } catch (failure) {
      errorToast(t('update.revertFailed', { message: messageOf(failure) }))
    }
  }

  function startAutoCheck(): void {
    void check()
    clearInterval(hourly)
    // A check still running when the hour comes round is not doubled.
    hourly = setInterval(() => checking.value || void check(), checkIntervalMs)
  }

  function stopAutoCheck(): void {
    clearInterval(hourly)
    hourly = undefined
    stopWaiting()
  }

  return {
    channel,
    available,
    dialogOpen,
    checking,
    installing,
    installError,
    progress,
    snoozedVersion,
    previous,
    check,
    later,
    install,
    refreshPrevious,
    revert,
    startAutoCheck,
    stopAutoCheck,
  }
})
