/** The look of the plain selects in the editing views, with the same visible focus as the fields. */
export const selectClass =
  'h-8 min-w-0 rounded-md border border-input bg-transparent px-2 text-sm outline-none focus-visible:border-ring focus-visible:ring-[3px] focus-visible:ring-ring/50'
