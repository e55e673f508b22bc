// The tour's parts on offer, in the interface language, for the help assistant to answer
// "how do I…" questions from.
import { i18n } from '@/i18n'
import { useTourStore } from '../stores/tour'

export function tourPartTexts() {
  const { t } = i18n.global
  return useTourStore().parts.map((part) => ({
    title: t(part.titleKey),
    steps: part.steps.map((step) => ({ title: t(step.titleKey), text: t(step.bodyKey) })),
  }))
}
