// What the online archives add: the archive search button in the person card's header.
import { Landmark } from 'lucide-vue-next'
import type { CardHeaderButton } from '@/editing/cardSlots'
import { defineContributions } from '@/shell/contributions/contributions'
import ArchiveDialog from './components/ArchiveDialog.vue'

const archiveButton: CardHeaderButton = { id: 'archive', icon: Landmark, label: 'archive.button', tip: 'tips.personCard.archive', dialog: ArchiveDialog }

export default defineContributions({
  slots: { 'editing.cardHeaderButtons': [archiveButton] },
})
