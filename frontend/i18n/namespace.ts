import type { SupportedLanguage } from './languages'

/** A namespace's texts: groups nest, every leaf is one message. */
export interface MessageTree {
  readonly [key: string]: string | MessageTree
}

/** The shape of `T` with every text free: what the other languages must match. */
export type SameKeys<T> = { readonly [K in keyof T]: T[K] extends string ? string : SameKeys<T[K]> }

export type NamespaceTexts = Readonly<Record<SupportedLanguage, MessageTree>>

/**
 * One namespace in the three languages. The Dutch texts set the keys; the
 * compiler then refuses an English or Frisian tree with a key missing or extra.
 */
export function defineNamespace<T extends MessageTree>(texts: {
  nl: T
  en: NoInfer<SameKeys<T>>
  fy: NoInfer<SameKeys<T>>
}): NamespaceTexts {
  return texts
}
