// What the online archives add: the archive search button in the person card's header and
// the proposals of a taken-over record.
import { Landmark } from 'lucide-vue-next'
import type { CardHeaderButton } from '@/editing/cardSlots'
import { defineContributions } from '@/shell/contributions/contributions'
import ArchiveDialog from './components/ArchiveDialog.vue'
import { archiveRecordProposals } from './proposals/recordProposals'

const archiveButton: CardHeaderButton = { id: 'archive', icon: Landmark, label: 'archive.button', tip: 'tips.personCard.archive', dialog: ArchiveDialog }

export default defineContributions({
  slots: { 'editing.cardHeaderButtons': [archiveButton], 'ai.proposalKinds': [archiveRecordProposals] },
})
