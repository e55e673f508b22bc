import { supportedLanguages } from '../languages'
import type { MessageTree, NamespaceTexts } from '../namespace'

// The hover titles of the controls, one namespace. Each file under tips/ holds the
// groups of the screens one part of the application owns, by the view or dialog
// that shows them.
const ownerFiles = Object.values(import.meta.glob<NamespaceTexts>('./tips/*.ts', { eager: true, import: 'default' }))

const tips = Object.fromEntries(
  supportedLanguages.map((language) => [language, Object.assign({}, ...ownerFiles.map((texts) => texts[language])) as MessageTree]),
) as NamespaceTexts

export default tips
