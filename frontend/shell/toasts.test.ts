import { afterEach, describe, expect, it, vi } from 'vitest'

const sonner = vi.hoisted(() => ({ toast: { error: vi.fn(), info: vi.fn() } }))
vi.mock('vue-sonner', () => sonner)

const { errorToast, setReportHandler, showNoReferenceToast } = await import('./toasts')
const { i18n } = await import('@/i18n')

type ToastOptions = { action?: { label: string; onClick: () => void }; description?: string }
const lastOptions = (fn: ReturnType<typeof vi.fn>) => fn.mock.calls.at(-1)?.[1] as ToastOptions

afterEach(() => {
  setReportHandler(null)
  vi.clearAllMocks()
})

describe('errorToast', () => {
  it('reports a long message with its first 80 characters as the title and the whole as description', () => {
    const report = vi.fn()
    setReportHandler(report)
    const message = 'x'.repeat(120) + 'y'.repeat(80)
    errorToast(message, { description: 'more' })
    const options = lastOptions(sonner.toast.error)
    expect(sonner.toast.error.mock.calls[0][0]).toBe(message)
    expect(options.description).toBe('more')
    options.action!.onClick()
    expect(report).toHaveBeenCalledWith({ title: 'x'.repeat(80), description: message })
  })

  it('offers no report button while nothing can take a report', () => {
    errorToast('failed')
    expect(lastOptions(sonner.toast.error).action).toBeUndefined()
  })

  it('reports through the handler registered last', () => {
    const first = vi.fn()
    const second = vi.fn()
    setReportHandler(first)
    setReportHandler(second)
    errorToast('failed')
    lastOptions(sonner.toast.error).action!.onClick()
    expect(first).not.toHaveBeenCalled()
    expect(second).toHaveBeenCalledOnce()
  })
})

describe('showNoReferenceToast', () => {
  it('offers to make the person shown the reference', () => {
    const setReference = vi.fn()
    showNoReferenceToast('p7', setReference)
    const options = lastOptions(sonner.toast.info)
    expect(options.description).toBe(i18n.global.t('nav.noReferenceHint'))
    options.action!.onClick()
    expect(setReference).toHaveBeenCalledWith('p7')
  })

  it('has no Set action without a person', () => {
    showNoReferenceToast(null, vi.fn())
    const options = lastOptions(sonner.toast.info)
    expect(options.action).toBeUndefined()
    expect(options.description).toBe(i18n.global.t('nav.noReferenceHintNone'))
  })
})
