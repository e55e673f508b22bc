import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    nothingToUndo: 'Niets om ongedaan te maken',
    nothingToRedo: 'Niets om opnieuw te doen',
    undone: 'Ongedaan gemaakt: {label}',
    redone: 'Opnieuw gedaan: {label}',
  },
  en: {
    nothingToUndo: 'Nothing to undo',
    nothingToRedo: 'Nothing to redo',
    undone: 'Undone: {label}',
    redone: 'Redone: {label}',
  },
  fy: {
    nothingToUndo: 'Neat om ûngedien te meitsjen',
    nothingToRedo: 'Neat om opnij te dwaan',
    undone: 'Ûngedien makke: {label}',
    redone: 'Opnij dien: {label}',
  },
})
