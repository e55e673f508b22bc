// How wide the person list's date columns are while full dates are shown: at least the
// standard width, and as wide as the widest date with a common word ("ca.", "vóór",
// "about", "before", "after") as the list draws it in its language and font. The rarer
// kinds (estimated, calculated, ranges) may still be cut: their cell's title shows
// them whole.
import { nextTick, onBeforeUnmount, onMounted, ref, watch, type Ref } from 'vue'
import { formatGenDate, type DateLanguage, type GenDate } from '@/records/dates'
import { listDateLanguage, standardFullDateWidth } from './personListColumns'

/** The cell's padding on both sides, and a pixel for rounding between engines. */
const cellRoom = 9
const qualifiedKinds = ['about', 'before', 'after'] as const

/** The widest forms a date with one of the common qualifier words takes in the language. */
export function qualifiedDateSamples(language: DateLanguage): string[] {
  const parts = [{ year: 1888, month: 12, day: 28 }, ...Array.from({ length: 12 }, (_, month) => ({ year: 1888, month: month + 1 }))]
  return qualifiedKinds.flatMap((kind) => parts.map((date) => formatGenDate({ kind, date } as GenDate, language, 'short')))
}

/** The date columns' width in pixels, given how wide the list draws a text. */
export function fullDateWidth(measure: (text: string) => number, language: DateLanguage): number {
  const widest = Math.max(...qualifiedDateSamples(language).map(measure))
  return Math.max(standardFullDateWidth, Math.ceil(widest) + cellRoom)
}

/**
 * The widths of texts as `element` draws them, with every font setting it has (the
 * list's tabular figures among them, which a canvas would not apply).
 */
export function drawnWidths(element: HTMLElement, texts: readonly string[]): Map<string, number> {
  const holder = document.createElement('div')
  holder.setAttribute('aria-hidden', 'true')
  holder.style.cssText = 'position:absolute;visibility:hidden;pointer-events:none;left:0;top:0;white-space:nowrap'
  const spans = texts.map((text) => holder.appendChild(Object.assign(document.createElement('span'), { textContent: text, style: 'display:block;width:max-content' })))
  element.appendChild(holder)
  const widths = new Map(spans.map((span) => [span.textContent!, span.getBoundingClientRect().width]))
  holder.remove()
  return widths
}

/**
 * The date columns' width for the list drawn in `element`: measured again when the
 * language, the interface's font or its size changes, and once the web fonts have loaded.
 */
export function useFullDateWidth(element: Ref<HTMLElement | null>, locale: Ref<string>, look: () => unknown): Ref<number> {
  const width = ref(standardFullDateWidth)
  const measure = () => {
    const list = element.value
    if (!list) return
    const language = listDateLanguage(locale.value)
    const widths = drawnWidths(list, qualifiedDateSamples(language))
    width.value = fullDateWidth((text) => widths.get(text) ?? 0, language)
  }
  watch([element, locale, look], () => void nextTick(measure), { immediate: true, deep: true })
  onMounted(() => {
    document.fonts.addEventListener('loadingdone', measure)
    void document.fonts.ready.then(measure)
  })
  onBeforeUnmount(() => document.fonts.removeEventListener('loadingdone', measure))
  return width
}
