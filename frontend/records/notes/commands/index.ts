export { deleteNote, setNote, type NoteOutcome, type SetNoteArgs } from './setNote'
