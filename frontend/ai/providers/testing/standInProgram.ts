// A small shell program that back-end tests run in place of Claude Code or Codex: it
// notes its arguments and standard input beside itself, then prints what the test set.
import { chmodSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'

export interface StandInReply {
  /** Standard output, usually JSON lines. */
  stdout: string
  stderr?: string
  exitCode?: number
}

export interface StandInProgram {
  path: string
  /** What the next runs print. */
  reply(reply: StandInReply): void
  /** The arguments of the last run (a `login status` check is not noted). */
  arguments(): string[]
  /** The standard input of the last run. */
  input(): string
  /** The system prompt of the last Claude Code run, read from the file it was named. */
  systemPrompt(): string
}

/** `login` is what the program prints for "login status", as Codex does before each run. */
export function standInProgram(parent: string, name: 'claude' | 'codex', login = 'Logged in using ChatGPT'): StandInProgram {
  const folder = mkdtempSync(join(parent, 'stand-in-'))
  const path = join(folder, name)
  const file = (part: string) => join(folder, part)
  writeFileSync(file('login'), login)
  writeFileSync(
    path,
    [
      '#!/bin/sh',
      'here=$(dirname "$0")',
      'if [ "$1" = login ]; then cat "$here/login"; exit 0; fi',
      ': > "$here/args"',
      `for a in "$@"; do printf '%s\\0' "$a" >> "$here/args"; done`,
      // The prompt file is gone once the run ends: keep what it held.
      'previous=""; for a in "$@"; do [ "$previous" = --system-prompt-file ] && cp "$a" "$here/system"; previous=$a; done',
      'cat > "$here/stdin"',
      'cat "$here/stdout"',
      'cat "$here/stderr" >&2',
      'exit "$(cat "$here/exit")"',
      '',
    ].join('\n'),
  )
  chmodSync(path, 0o755)
  const program: StandInProgram = {
    path,
    reply({ stdout, stderr = '', exitCode = 0 }) {
      writeFileSync(file('stdout'), stdout)
      writeFileSync(file('stderr'), stderr)
      writeFileSync(file('exit'), String(exitCode))
    },
    arguments: () => readFileSync(file('args'), 'utf8').split('\0').slice(0, -1),
    input: () => readFileSync(file('stdin'), 'utf8'),
    systemPrompt: () => readFileSync(file('system'), 'utf8'),
  }
  program.reply({ stdout: '' })
  return program
}

/** Output lines as the programs print them: one JSON event a line. */
export const jsonLines = (...events: unknown[]): string => events.map((event) => JSON.stringify(event)).join('\n') + '\n'
