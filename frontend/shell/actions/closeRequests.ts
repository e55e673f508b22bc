// The window's close button and the end of the desktop session do not close the main
// window at once: the window shell holds the close back and sends the page this event.
// The page quits as the quit action does, so what the user typed reaches the tree file
// first. The event's detail answers the shell: "stays" keeps the window open (a write
// failed and is shown); any other answer closes it now.
import { quitApp } from './quitApp'

export const closeRequestedEvent = 'verdalin:close-requested'

export type CloseAnswer = 'stays' | 'failed'

/** Answers every close request of the window from now on; gives the way to stop. */
export function answerCloseRequests(): () => void {
  const onRequest = (event: Event) => {
    // Cancelling tells the shell that the page has heard it and will answer.
    event.preventDefault()
    const answer = (event as CustomEvent<unknown>).detail
    const reply = typeof answer === 'function' ? (answer as (answer: CloseAnswer) => void) : () => {}
    quitApp().then(
      (exiting) => {
        if (!exiting) reply('stays')
      },
      () => reply('failed'),
    )
  }
  window.addEventListener(closeRequestedEvent, onRequest)
  return () => window.removeEventListener(closeRequestedEvent, onRequest)
}
