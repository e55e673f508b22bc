// How long redacting one text for an AI request takes on trees of 10,000 and 100,000
// persons (the person-list bench trees, in which a good part are protected): loading
// the protection registry of the whole tree, then finding the names in a note of
// about 10,000 characters that mentions protected persons in several forms.
// Run: npx vitest bench --run --project backend bench/ai-redact-text.bench.ts
// Prints "ai-redact-text-10000: N ms" and "ai-redact-text-100000: N ms" (medians).

import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { redactText } from '@/ai/redaction'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree, personIdOf } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 5

const { home } = useBackend()

// Person 3 has no birth, so it is protected in every bench tree; its name is "Jan Bakker…".
async function noteAbout(db: Awaited<ReturnType<typeof benchPersonTree>>): Promise<string> {
  const [name] = await db.query<{ given: string; surname: string }>('SELECT given, surname FROM names WHERE person_id = ? AND is_primary = 1', [personIdOf(3)])
  const sentence = `Op de foto staan ${name.given} ${name.surname}, ${name.surname}, ${name.given} en hun buren uit Sneek. `
  return sentence.repeat(Math.ceil(10_000 / sentence.length))
}

const results: string[] = []

bench(
  'ai-redact-text',
  async () => {
    for (const size of SIZES) {
      const db = await benchPersonTree(home, size)
      const note = await noteAbout(db)
      const now = new Date('2026-06-01T00:00:00Z')
      const ms = await timed(RUNS, async () => {
        const { payload } = await redactText(db, note, { now })
        if (!payload.text.includes('Persoon A')) throw new Error('the protected person was not redacted')
      })
      results.push(`ai-redact-text-${size}: ${Math.round(ms)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
