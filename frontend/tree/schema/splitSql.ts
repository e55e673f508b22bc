// Cuts a migration text into its statements. Quotes protect ";" and "--"; a
// comment runs to the end of its line and may hold anything. Trigger bodies with
// semicolons would be cut apart, so the migrations hold none.

export function splitSqlStatements(text: string): string[] {
  const statements: string[] = []
  let current = ''
  let quote: string | null = null
  const finish = () => {
    const statement = current.trim()
    if (statement) statements.push(statement)
    current = ''
  }
  for (let i = 0; i < text.length; i++) {
    const c = text[i]
    if (quote) {
      current += c
      if (c === quote) quote = null
    } else if (c === "'" || c === '"') {
      quote = c
      current += c
    } else if (c === '-' && text[i + 1] === '-') {
      const end = text.indexOf('\n', i)
      i = end < 0 ? text.length : end
      current += '\n'
    } else if (c === ';') {
      finish()
    } else {
      current += c
    }
  }
  finish()
  return statements
}
