import type { Command } from '@/versions/command'
import type { CommandTx } from '@/versions/CommandTx'

export interface NotSameArgs {
  a: string
  b: string
}

/** Records the pair (smaller id first) once; a mark already made, in this command too, is kept. */
export async function markPairNotSame(tx: CommandTx, a: string, b: string): Promise<void> {
  const [personA, personB] = a < b ? [a, b] : [b, a]
  if (await tx.get('not_duplicates', [personA, personB])) return
  tx.insert('not_duplicates', { person_a: personA, person_b: personB })
}

/** Two persons are different: the pair never comes back in a duplicate list. */
export const markNotSame: Command<NotSameArgs, void> = {
  type: 'duplicates.notSame',
  label: () => 'Gemarkeerd als niet dezelfde persoon',
  run: ({ a, b }, tx) => markPairNotSame(tx, a, b),
}
