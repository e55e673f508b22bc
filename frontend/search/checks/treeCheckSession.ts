// The whole-tree check kept up to date: one full run reads the tree and checks every
// person; after that each change re-reads and re-checks only the persons it touched
// and those whose findings depend on them.
import type { TreeDb } from '@/tree/TreeDb'
import { exceptionSet, patchModel } from './assembleModel'
import { childLinks, parentLinks, relationshipsOf, type CheckModel, type CheckPerson, type Finding } from './checkModel'
import { readCircle, readExceptions, readPersonRows } from './checkRows'
import { julianDayOf } from './dateInterval'
import { cycleThrough } from './pedigreeWalks'
import { Pacer } from '@/shell/lib/pacer'
import { KeyOrderedMap } from './keyOrderedMap'
import { readTreeModel } from './readTreeModel'
import { applyPlan, checkPlan, collectFindingSteps, focusOf, type CheckPlan, type PersonFindings } from './runChecks'
import type { CheckSettings } from './ruleSettings'
import { ownersOfParticipations, readCommandChanges, touchedPersons, type TouchedByCommands } from './touchedPersons'

type Db = Pick<TreeDb, 'query' | 'queryRows'>

/** The persons whose findings can change when these persons change: their children and partners, and themselves. */
function dependants(m: CheckModel, personIds: Iterable<string>, into: Set<string>): void {
  for (const id of personIds) {
    into.add(id)
    for (const link of childLinks(m, id)) into.add(link.childId)
    for (const link of parentLinks(m, id)) into.add(link.parentId)
    for (const rel of relationshipsOf(m, id)) {
      if (rel.p1) into.add(rel.p1)
      if (rel.p2) into.add(rel.p2)
    }
  }
}

function cycleMembers(m: CheckModel, touched: TouchedByCommands, into: Set<string>): void {
  for (const { childId, parentId } of touched.links) for (const id of cycleThrough(m, childId, parentId)) into.add(id)
}

// The reads of a part and the rules share the page's turns, and each goes on to the end
// of the step it is in once the slice is used up: a short slice keeps a turn short on a
// busy machine, where every step takes longer.
const SLICE_MS = 4

export class TreeCheckSession {
  private constructor(
    private readonly db: Db,
    readonly settingsKey: string,
    private readonly plan: CheckPlan,
    private readonly m: CheckModel,
    private readonly results: PersonFindings,
  ) {}

  /** Reads and checks the whole tree, giving the page a turn between parts. */
  static async start(db: Db, settings: CheckSettings, options: { now?: Date; onProgress?: (done: number, total: number) => void } = {}) {
    const pacer = new Pacer(SLICE_MS)
    // Marks for a profile of the page and the bench: where each stage of the run begins.
    performance.mark('check-tree: read')
    const m = await readTreeModel(db, julianDayOf(options.now ?? new Date()), pacer)
    const plan = checkPlan(settings)
    // Most persons of a large tree have findings: a map of that many grows in small steps.
    const results: PersonFindings = new KeyOrderedMap()
    // Every person, taken from the model in its order rather than looked up one by one.
    const everyone: CheckPerson[] = []
    let walked = 0
    for (const person of m.persons.values()) {
      if (!person.exclude) everyone.push(person)
      if ((++walked & 4095) === 0) await pacer.turn()
    }
    performance.mark('check-tree: rules')
    await applyPlan(plan, m, everyone, results, options.onProgress, pacer)
    performance.mark('check-tree: rules done')
    return new TreeCheckSession(db, JSON.stringify(settings), plan, m, results)
  }

  /** Every finding in run order, ignored ones marked; gathered with turns for the page between parts. */
  async findings(): Promise<Finding[]> {
    performance.mark('check-tree: findings')
    // The persons with findings, in the model's id order: a large tree's others are not looked up.
    const findings = await new Pacer(SLICE_MS).run(collectFindingSteps(this.plan, this.m, this.results.keys(), this.results, true))
    performance.mark('check-tree: findings done')
    return findings
  }

  /** Brings the findings up to date after the commands (executed, undone or redone). */
  async recheck(commandIds: readonly string[]): Promise<void> {
    const changes = await readCommandChanges(this.db, commandIds)
    const touched = await touchedPersons(this.db, this.m, changes)
    const ids = [...touched.personIds]
    const affected = new Set<string>()
    dependants(this.m, ids, affected)
    cycleMembers(this.m, touched, affected)
    const [{ links, rels }, witnessed, exceptions] = await Promise.all([
      readCircle(this.db, ids),
      ownersOfParticipations(this.db, ids),
      readExceptions(this.db),
    ])
    const rows = await readPersonRows(this.db, ids, rels.map(([id]) => id))
    await patchModel(this.m, touched.personIds, { ...rows, links, rels, exceptions: [] })
    this.m.exceptions = exceptionSet(exceptions)
    dependants(this.m, ids, affected)
    cycleMembers(this.m, touched, affected)
    for (const id of witnessed) affected.add(id)
    for (const id of affected) this.results.delete(id)
    await applyPlan(this.plan, this.m, focusOf(this.m, affected), this.results)
  }
}
