export { setNote, type NoteOutcome, type SetNoteArgs } from './setNote'
