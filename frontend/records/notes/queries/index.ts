export { getNotes, type NoteRow } from './getNotes'
