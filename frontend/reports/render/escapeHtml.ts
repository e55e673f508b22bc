// Every text put into report HTML passes here. The single quote stays as it is, so
// every attribute the renderers write is double-quoted.
const replacements: Readonly<Record<string, string>> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' }

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (char) => replacements[char])
}
