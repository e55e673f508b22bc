// The assistant's second step, for a question about the user's own tree: the person
// query runs here, and only after the user agrees do at most 25 of the persons found,
// with their direct relatives, go out, protected persons under pseudonyms.
import { buildWrappedAiPayload } from '../../redaction/aiPayload'
import { restorePseudonyms } from '../../redaction/restorePseudonyms'
import type { AiFeatureContext } from '../../stores/ai'
import type { TreeDb } from '@/tree/TreeDb'
import { runQuery, type PersonQuery } from '@/records/personQueries/personQuery'
import { treeSchema, treeSystemPrompt, type AssistantAction, type HistoryPair } from './assistantRequest'
import { readAnswerCore } from './askForHelp'
import { sendAssistantRequest, type AssistantSendOptions } from './sendAssistantRequest'

const maxShown = 25
const maxRelatives = 50

export interface TreeQuestion extends AssistantSendOptions {
  question: string
  history: readonly HistoryPair[]
  treeQuery: PersonQuery
  actions: readonly AssistantAction[]
}

export type TreeAnswer =
  | { status: 'empty' }
  | { status: 'declined' }
  | { status: 'done'; answer: string; actions: string[]; personIds: string[]; costEur: number }

interface Family {
  parents: string[]
  partners: string[]
  children: string[]
}

async function familiesOf(db: Pick<TreeDb, 'query'>, ids: readonly string[]): Promise<Map<string, Family>> {
  const families = new Map(ids.map((id) => [id, { parents: [], partners: [], children: [] } as Family]))
  const list = ids.map((_, index) => `?${index + 1}`).join(', ')
  const [links, couples] = await Promise.all([
    db.query<{ child_id: string; parent_id: string }>(
      `SELECT child_id, parent_id FROM parent_child WHERE child_id IN (${list}) OR parent_id IN (${list}) ORDER BY child_order, id`,
      [...ids],
    ),
    db.query<{ person1_id: string | null; person2_id: string | null }>(
      `SELECT person1_id, person2_id FROM relationships WHERE person1_id IN (${list}) OR person2_id IN (${list}) ORDER BY sort_order, id`,
      [...ids],
    ),
  ])
  for (const { child_id: child, parent_id: parent } of links) {
    families.get(child)?.parents.push(parent)
    families.get(parent)?.children.push(child)
  }
  for (const { person1_id: one, person2_id: two } of couples) {
    if (one && two && one !== two) {
      families.get(one)?.partners.push(two)
      families.get(two)?.partners.push(one)
    }
  }
  return families
}

export async function askAboutTree(context: AiFeatureContext, asked: TreeQuestion): Promise<TreeAnswer> {
  const { db, now, settings } = context
  const found = await runQuery(db, asked.treeQuery)
  if (found.length === 0) return { status: 'empty' }
  const shown = found.slice(0, maxShown)
  const families = await familiesOf(db, shown)
  const sent = new Set(shown)
  const relatives: string[] = []
  for (const family of families.values())
    for (const id of [...family.parents, ...family.partners, ...family.children])
      if (!sent.has(id) && relatives.length < maxRelatives) {
        sent.add(id)
        relatives.push(id)
      }

  const { payload, mapping } = await buildWrappedAiPayload(
    db,
    { personIds: [...shown, ...relatives] },
    ({ scrub, structured, personRefs }) => {
      const refOf = new Map(Object.entries(personRefs).map(([ref, id]) => [id, ref]))
      const refs = (ids: readonly string[]) => ids.flatMap((id) => refOf.get(id) ?? [])
      return {
        question: scrub(asked.question),
        history: asked.history.map((pair) => ({ question: scrub(pair.question), answer: scrub(pair.answer) })),
        tree: {
          totalMatches: found.length,
          shown: shown.length,
          ...structured,
          families: shown.flatMap((id) => {
            const person = refOf.get(id)
            const family = families.get(id)!
            return person ? [{ person, parents: refs(family.parents), partners: refs(family.partners), children: refs(family.children) }] : []
          }),
        },
      }
    },
    { now, mode: settings.redaction },
  )
  const request = {
    step: 'tree',
    system: treeSystemPrompt(asked.actions),
    payload,
    schema: treeSchema(asked.actions),
    images: [],
    persons: shown.length,
    matches: found.length,
  }
  const result = await sendAssistantRequest(context, request, asked, (value) => {
    const core = readAnswerCore(value, asked.actions)
    const named = (value as Record<string, unknown>).personRefs
    const personIds = Array.isArray(named) ? named.flatMap((ref) => (typeof ref === 'string' && Object.hasOwn(mapping.persons, ref) ? [mapping.persons[ref]] : [])) : []
    return { ...core, personIds: [...new Set(personIds)] }
  })
  if (!result) return { status: 'declined' }
  return { status: 'done', ...result.value, answer: restorePseudonyms(result.value.answer, mapping), costEur: result.costEur }
}
