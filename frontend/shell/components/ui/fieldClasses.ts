// The look the editing fields share, with a focus ring that shows where the keyboard is.
export const focusRing = 'outline-none focus-visible:border-ring focus-visible:ring-[3px] focus-visible:ring-ring/50'

export const textFieldClass = `h-8 w-full rounded-md border border-input bg-transparent px-3 text-sm ${focusRing}`

export const selectClass = `h-8 rounded-md border border-input bg-panel px-2 text-sm disabled:opacity-50 ${focusRing}`

/** Borderless until hovered or focused, for card headers and table rows. */
export const inlineClass = 'h-7 border-transparent shadow-none hover:border-input focus-visible:border-ring'
