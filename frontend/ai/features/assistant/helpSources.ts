// What the help text is built from at each question: the menus and actions of the frame,
// the views' tips, and the parts that other rooms lend through the slot below (the
// report catalogue's names, the tour parts on offer).
import { i18n } from '@/i18n'
import { useActions } from '@/shell/actions/useActions'
import { slotEntries } from '@/shell/contributions/slots'
import type { AssistantAction } from './assistantRequest'
import { assistantActions, buildHelpText, type TourPartText } from './helpText'

export interface AssistantHelpPart {
  /** The report catalogue's names in the interface language ("nl", "en" or "fy"). */
  reportNames?: (language: string) => Promise<readonly string[]>
  /** The tour parts offered now. */
  tourParts?: () => readonly TourPartText[]
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'ai.assistantHelp': AssistantHelpPart
  }
}

export interface AssistantHelp {
  corpus: string
  actions: AssistantAction[]
}

export async function assistantHelp(aiActive: boolean): Promise<AssistantHelp> {
  const { t, tm, locale } = i18n.global
  const text = (key: string) => t(key)
  const { actions: registry } = useActions()
  const known = (id: string) => registry.has(id)
  const tips = (namespace: string) => Object.keys(tm(namespace) as object).map((key) => t(`${namespace}.${key}`))
  const parts = slotEntries('ai.assistantHelp')
  const reportNames = (await Promise.all(parts.map((part) => part.reportNames?.(locale.value) ?? []))).flat()
  const tourParts = parts.flatMap((part) => part.tourParts?.() ?? [])
  return {
    corpus: buildHelpText({ t: text, tips, known, aiActive, reportNames, tourParts }),
    actions: assistantActions({ t: text, known }),
  }
}
