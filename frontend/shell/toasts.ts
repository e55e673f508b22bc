// The shell's toasts: the common end point for failures, and the Home hint.
import { toast, type ExternalToast } from 'vue-sonner'
import { i18n } from '@/i18n'

export interface ReportPrefill {
  title: string
  description: string
}

type ReportHandler = (prefill: ReportPrefill) => void

let reportHandler: ReportHandler | null = null

/** The feedback dialog registers here; a later call replaces the handler. */
export function setReportHandler(handler: ReportHandler | null): void {
  reportHandler = handler
}

const reportTitleLength = 80

export function reportPrefill(message: string): ReportPrefill {
  return { title: message.slice(0, reportTitleLength), description: message }
}

/**
 * An error toast whose action reports the message. The action is offered only while
 * something can take the report, so the toast never shows a button that does nothing.
 */
export function errorToast(message: string, options: ExternalToast = {}): void {
  const handler = reportHandler
  const action = handler
    ? { label: i18n.global.t('feedback.reportThis'), onClick: () => handler(reportPrefill(message)) }
    : undefined
  toast.error(message, { ...options, action })
}

/** The Home action's hint when the tree has no reference person yet. */
export function showNoReferenceToast(personId: string | null, setReference: (personId: string) => void): void {
  const { t } = i18n.global
  toast.info(t('nav.noReference'), {
    description: personId ? t('nav.noReferenceHint') : t('nav.noReferenceHintNone'),
    action: personId ? { label: t('nav.setReference'), onClick: () => setReference(personId) } : undefined,
  })
}
