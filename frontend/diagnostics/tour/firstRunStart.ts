// A first-time user gets the complete tour once a tree with a person is open and no other
// dialog is in the way; checked every second until the tour has been finished or skipped.
import { onBeforeUnmount, onMounted } from 'vue'
import { framePersons } from '@/shell/contributions/framePersons'
import { frameState } from '@/shell/contributions/frameState'
import { useTourStore } from '../stores/tour'
import { useUpdateStore } from '../stores/update'

const checkEveryMs = 1000

const otherDialogOpen = () => document.querySelector('[role="dialog"]:not([data-testid="tour-card"]), [role="alertdialog"]') !== null

/** Runs the check for as long as the calling component is mounted. */
export function useFirstRunStart(): void {
  const tour = useTourStore()
  const update = useUpdateStore()
  const inTheWay = () => tour.active || update.dialogOpen || otherDialogOpen()
  let timer: ReturnType<typeof setInterval> | undefined
  let checking = false

  async function check(): Promise<void> {
    if (!tour.firstRun) return clearInterval(timer)
    const db = frameState.treeDb()
    if (checking || !frameState.treeOpen() || !db || inTheWay()) return
    checking = true
    try {
      const persons = await framePersons.count(db).catch(() => 0)
      // The count is asked of the back end: the page may have moved on meanwhile.
      if (persons > 0 && tour.firstRun && frameState.treeOpen() && !inTheWay()) {
        clearInterval(timer)
        tour.start()
      }
    } finally {
      checking = false
    }
  }

  onMounted(() => {
    if (tour.firstRun) timer = setInterval(() => void check(), checkEveryMs)
  })
  onBeforeUnmount(() => clearInterval(timer))
}
