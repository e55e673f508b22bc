// The parts of a name as the names editor shows them, and its kinds of name.
import type { NamePart } from '@/records/persons/commands/nameInput'

export type EditedNamePart = Exclude<NamePart, 'sort_as'>

/** Every edited part, in the order shown. */
export const nameFields: readonly EditedNamePart[] = ['given', 'nickname', 'prefix', 'surname', 'suffix', 'patronymic', 'title']

/** A person without names fills in these first to create one. */
export const draftFields: readonly EditedNamePart[] = ['given', 'nickname', 'prefix', 'surname']

export const nameTypes = ['birth', 'aka', 'married', 'religious', 'other'] as const
