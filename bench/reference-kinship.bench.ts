// What the reference person's kinship costs after an edit, on trees of 10,000 and
// 100,000 persons of couples with four children each:
// - an edit that changes no parent link, sex or reference person (a name): the kinship
//   store only asks the change log, "reference-kinship-name-edit-<persons>";
// - a new person with a parent link: the store follows the two commands from their change
//   rows, for a person of the youngest generation ("...-link-edit-ancestors-", every
//   generation one couple of siblings, so heavy pedigree collapse) and for the oldest
//   father, of whom every other person descends ("...-link-edit-descendants-");
// - the same kinship computed anew, as on opening the tree ("...-anew-").
// Run: npx vitest bench --run --project backend bench/reference-kinship.bench.ts
// Prints those names with "N ms" (medians of 5 edits), and the number of persons found.
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { readKinshipChanges, updateReferenceKinship } from '@/charts/kinshipChanges'
import { commandsTouching } from '@/charts/queries/commandsTouching'
import { referenceKinship } from '@/charts/referenceKinship'
import { kinshipTables } from '@/charts/stores/kinship'
import { addName, createPerson } from '@/records/persons/commands'
import { addParent } from '@/records/relationships/commands'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { benchFamilyTree } from './personTrees'
import { median, runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 5

const { home } = useBackend()
setActivePinia(createPinia())
const lines: string[] = []

bench(
  'reference-kinship',
  async () => {
    for (const persons of SIZES) {
      const db = await benchFamilyTree(home, persons)
      const bus = new CommandBus(db, createTreeEvents())
      const middle = (run: number) => `p${persons / 2 + run}`

      const checks: number[] = []
      for (let run = 0; run < RUNS; run++) {
        const { commandId } = await bus.execute(addName, { personId: middle(run), name: { given: 'Bijnaam', surname: 'Anders' } })
        checks.push(await timed(1, () => commandsTouching(db, [commandId], kinshipTables)))
      }
      lines.push(`reference-kinship-name-edit-${persons}: ${median(checks).toFixed(1)} ms`)

      const references = { ancestors: `p${persons - 1}`, descendants: 'p2' }
      for (const [kind, referenceId] of Object.entries(references)) {
        const times: number[] = []
        const anew: number[] = []
        let kinship = await referenceKinship(db, referenceId)
        for (let run = 0; run < RUNS; run++) {
          const { result: child, commandId: created } = await bus.execute(createPerson, { sex: 'F' })
          const { commandId: linked } = await bus.execute(addParent, { childId: child, parentId: middle(run) })
          const commands = [created, linked]
          times.push(
            await timed(1, async () => {
              if (!(await commandsTouching(db, commands, kinshipTables))) return
              kinship = (await updateReferenceKinship(db, kinship, await readKinshipChanges(db, commands))) ?? (await referenceKinship(db, referenceId))
            }),
          )
          anew.push(await timed(1, () => referenceKinship(db, referenceId)))
        }
        lines.push(`reference-kinship-link-edit-${kind}-${persons}: ${median(times).toFixed(1)} ms`)
        lines.push(`reference-kinship-anew-${kind}-${persons}: ${median(anew).toFixed(1)} ms`)
        lines.push(`reference-kinship-link-edit-${kind}-${persons}-found: ${kinship.kekule.size - 1 + kinship.descendants.size} persons`)
      }
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
