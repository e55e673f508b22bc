// The open and close motion shared by popovers and menus: fade, zoom from 95 % and
// a slide of 8 px in from the side they open on.
export const floatingMotion = [
  'data-[state=open]:animate-float-in data-[state=closed]:animate-fade-out',
  'data-[side=bottom]:[--slide-from:0_-0.5rem] data-[side=top]:[--slide-from:0_0.5rem]',
  'data-[side=left]:[--slide-from:0.5rem_0] data-[side=right]:[--slide-from:-0.5rem_0]',
].join(' ')
