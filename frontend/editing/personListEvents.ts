/** Window event on which the person list puts the cursor in its quick filter (sent by the shell's search shortcuts). */
export const focusFilterEvent = 'verdalin:focus-filter'
