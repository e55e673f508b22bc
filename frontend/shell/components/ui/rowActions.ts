// A list row's actions that stay out of the way until wanted: shown while the pointer is
// over the row (`group`) or the focus is inside it. They are only folded away, never
// taken out of the page, so the keyboard reaches them and shows them on arrival; a row
// that can take the focus itself (tabindex -1) shows them on a tap too.
export const rowActionsClass = 'max-h-0 overflow-hidden group-hover:max-h-none group-focus-within:max-h-none'
