// The dialogs and bars the frame mounts for the rooms, in their order on the page.
import type { Component } from 'vue'
import { orderedRegistry } from './orderedRegistry'

export const frameDialogs = orderedRegistry<Component>('dialogs', [
  'newTree', 'renameTree', 'finder', 'export', 'copyToTree', 'snapshot', 'mergeBranch', 'mediaViewer',
  'importWizard', 'merge', 'linkExisting', 'deletePerson', 'relationship', 'assistantBubble', 'aiPreview', 'feedback', 'crash',
  'update', 'about', 'releaseNotes', 'tour',
  'hubs', 'hubLink', 'hubSync', 'share', 'sharedWithMe',
])

export const frameBanners = orderedRegistry<Component>('banners', ['pastState', 'share'])
