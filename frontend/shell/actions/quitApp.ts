// Quitting ends the process only once what the user gave is in the tree file. A write
// that failed or hangs is shown and the program stays, so nothing is lost unseen; a
// second quit then goes, as the failure has been reported.
import { frameState } from '../contributions/frameState'
import { exitApp } from '../process'
import { reportUnsettled, settleWrites } from './settleWrites'

/** True when the process is ending, false when the program stays open. */
export async function quitApp(): Promise<boolean> {
  if (reportUnsettled(await settleWrites())) return false
  // The copy behind a view of the past goes with the view.
  await frameState.leaveView()
  await exitApp(0)
  return true
}
