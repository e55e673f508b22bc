// The look every kind of menu entry shares: size, padding, highlight, disabled state and icons.
export const menuItemBase =
  "relative flex cursor-default items-center gap-2 rounded-sm px-2 py-1.5 text-sm outline-hidden select-none focus:bg-accent focus:text-accent-foreground data-[disabled]:pointer-events-none data-[disabled]:opacity-50 [&_svg]:pointer-events-none [&_svg]:shrink-0 [&_svg:not([class*='size-'])]:size-4"

/** Checkbox and radio entries keep 32 px on the left for their mark. */
export const markedItemBase = `${menuItemBase} pr-2 pl-8`

export const itemMark = 'pointer-events-none absolute left-2 flex size-3.5 items-center justify-center'
