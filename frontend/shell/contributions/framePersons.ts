// What the frame asks of person editing: the current and recent persons, making one
// current, a new person by a typed name, the relatives' buttons, the person count and how
// a life is written in the palette. Until the editing room answers, there are no persons.
import type { RelativeKind } from '@/editing/family/relatives'
import type { GenDate } from '@/records/dates'
import type { PersonSummary } from '@/records/persons/queries'
import type { TreeDb } from '@/tree/TreeDb'
import type { PointerPosition } from '../stores/ui'
import { answerable } from './answerable'

export interface FramePersons {
  /** The id of the person shown, or null. */
  currentId(): string | null
  /** The persons viewed last, newest first. */
  recent(): readonly PersonSummary[]
  /** Makes the person current. */
  select(personId: string): void
  /** Adds a person by the name as typed, makes it current and asks for the cursor in its name. */
  createNamed(typedName: string): Promise<void>
  /** Goes to the current person's relative of that kind, through a menu at the point when there are several or `chooser` asks for one. */
  goToRelative(kind: RelativeKind, point: PointerPosition, chooser?: boolean): void
  /** The number of persons in the tree. */
  count(db: TreeDb): Promise<number>
  /** The birth year, then the short death date unless there is none. */
  lifeLine(birth: GenDate, death: GenDate): string
}

const answers = answerable<FramePersons>('the persons of the frame', {
  currentId: () => null,
  recent: () => [],
  select: () => {},
  createNamed: async () => {},
  goToRelative: () => {},
  count: async () => 0,
  lifeLine: () => '',
})

export const framePersons = answers.asked
export const provideFramePersons = answers.answer
