import { supportedLanguages, type SupportedLanguage } from './languages'
import type { MessageTree, NamespaceTexts } from './namespace'

type LanguageTrees = Readonly<Record<SupportedLanguage, Readonly<Record<string, MessageTree>>>>

// A namespace is a file: its name is the file's name, and dropping a file in
// one of these folders adds the namespace to every language.
const sharedFiles = import.meta.glob<NamespaceTexts>('./shared/*.ts', { eager: true, import: 'default' })
const catalogueFiles = import.meta.glob<NamespaceTexts>('./catalogue/*.ts', { eager: true, import: 'default' })

function namespaceName(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1, -'.ts'.length)
}

function byLanguage(files: Record<string, NamespaceTexts>): LanguageTrees {
  const namespaces = Object.entries(files).map(([path, texts]) => [namespaceName(path), texts] as const)
  const forLanguage = (language: SupportedLanguage) =>
    Object.fromEntries(namespaces.map(([name, texts]) => [name, texts[language]]))
  return Object.fromEntries(supportedLanguages.map((language) => [language, forLanguage(language)])) as LanguageTrees
}

/** The namespaces that every part of the interface uses. */
export const commonMessages = byLanguage(sharedFiles)

/** The namespaces of the separate parts of the interface. */
export const catalogues = byLanguage(catalogueFiles)

/** Everything one language says: the shared namespaces, then the catalogue's. */
export const messages = Object.fromEntries(
  supportedLanguages.map((language) => [language, { ...commonMessages[language], ...catalogues[language] }]),
) as LanguageTrees
