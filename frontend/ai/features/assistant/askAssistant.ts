// One question to the help assistant: answered from the help text, or, when it is
// about the user's own tree, through a second request with the persons found.
import type { AiFeatureContext } from '../../stores/ai'
import { askAboutTree } from './askAboutTree'
import { askForHelp, type HelpQuestion } from './askForHelp'
import { normalizeQuestion } from './assistantRequest'

export interface AssistantResult {
  status: 'done' | 'declined'
  answer: string
  actions: string[]
  personIds: string[]
  usedTree: boolean
  treeDeclined: boolean
  treeEmpty: boolean
  costEur: number
}

const declined: AssistantResult = { status: 'declined', answer: '', actions: [], personIds: [], usedTree: false, treeDeclined: false, treeEmpty: false, costEur: 0 }

export async function askAssistant(context: AiFeatureContext, asked: HelpQuestion): Promise<AssistantResult> {
  const help = await askForHelp(context, asked)
  if (!help) return { ...declined }
  const helpResult: AssistantResult = { ...declined, status: 'done', answer: help.answer, actions: help.actions, costEur: help.costEur }
  if (!help.treeQuery) return helpResult

  const { history, actions, confirm, signal } = asked
  const tree = await askAboutTree(context, { question: normalizeQuestion(asked.question), history, treeQuery: help.treeQuery, actions, confirm, signal })
  if (tree.status === 'empty') return { ...helpResult, usedTree: true, treeEmpty: true }
  if (tree.status === 'declined') return { ...helpResult, usedTree: true, treeDeclined: true }
  return { ...helpResult, answer: tree.answer, actions: tree.actions, personIds: tree.personIds, usedTree: true, costEur: help.costEur + tree.costEur }
}
