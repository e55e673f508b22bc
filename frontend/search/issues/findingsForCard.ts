// The person card's view of the current person's findings, answered from the issues store.
import type { CardFindings } from '@/editing/cardFindings'
import { useTreeStore } from '@/tree/stores/tree'
import { ignoreFinding } from './commands'
import { useIssuesStore } from './stores/issues'

/** Must be called in a component's setup. */
export function useFindingsForCard(): CardFindings {
  const issues = useIssuesStore()
  const treeStore = useTreeStore()
  return {
    get person() {
      return issues.person
    },
    get personCount() {
      return issues.personCount
    },
    forField: (field) => issues.forField(field),
    message: (finding) => issues.message(finding),
    guardVital: (personId, field, date) => issues.guardVital(personId, field, date),
    async ignore(finding) {
      await treeStore.execute(ignoreFinding, { ruleId: finding.ruleId, targetType: finding.targetType, targetId: finding.targetId, reason: '' })
      await issues.refresh()
    },
  }
}
