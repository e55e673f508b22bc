/** The window event that asks the search panel to put the cursor in its search field. */
export const focusSearchEvent = 'verdalin:focus-search'
