// What other rooms show beside the current item of the media viewer (the AI's transcript).
import type { Component } from 'vue'

export interface MediaViewerSide {
  /** Shown with the property `media`, the current item's record. */
  view: Component
  /** Whether it shows now. */
  shown: () => boolean
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'media.viewerSide': MediaViewerSide
  }
}
