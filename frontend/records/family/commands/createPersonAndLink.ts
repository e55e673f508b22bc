import { nameColumns, type NameInput } from '@/records/persons/commands/nameInput'
import { nextChildOrder, nextRelationshipOrder } from '@/records/relationships/familyLinks'
import type { Command } from '@/versions/command'
import type { CommandTx } from '@/versions/CommandTx'

export const linkRoles = ['father', 'mother', 'partner', 'son', 'daughter', 'brother', 'sister'] as const

export type LinkRole = (typeof linkRoles)[number]

const roleWords: Record<LinkRole, string> = {
  father: 'Vader',
  mother: 'Moeder',
  partner: 'Partner',
  son: 'Zoon',
  daughter: 'Dochter',
  brother: 'Broer',
  sister: 'Zus',
}

const roleSex: Record<Exclude<LinkRole, 'partner'>, string> = { father: 'M', mother: 'F', son: 'M', daughter: 'F', brother: 'M', sister: 'F' }

const oppositeSex: Record<string, string> = { M: 'F', F: 'M' }

/** Roles that carry the family name over from the existing person. */
const surnameRoles: ReadonlySet<LinkRole> = new Set(['father', 'son', 'daughter', 'brother', 'sister'])

const nameInputParts = ['given', 'nickname', 'prefix', 'surname', 'suffix', 'patronymic', 'title'] as const

export type NewPersonName = Partial<Record<(typeof nameInputParts)[number], string | null>>

export interface CreatePersonAndLinkArgs {
  fromPersonId: string
  role: LinkRole
  sex?: string
  name?: NewPersonName
  /** The couple a new son or daughter belongs to. */
  relationshipId?: string
}

export interface CreatePersonAndLinkResult {
  personId: string
  relationshipId: string | null
}

const filled = (value: unknown): value is string => typeof value === 'string' && value.trim() !== ''

/** A new father, mother, partner, son, daughter, brother or sister, created and linked at once. */
export const createPersonAndLink: Command<CreatePersonAndLinkArgs, CreatePersonAndLinkResult> = {
  type: 'family.createPersonAndLink',
  label: ({ role }) => `${roleWords[role]} toegevoegd`,
  async run({ fromPersonId, role, sex, name, relationshipId }, tx) {
    if (!linkRoles.includes(role)) throw new Error(`unknown role ${String(role)}`)
    const existing = await tx.get('persons', fromPersonId)
    if (!existing) throw new Error(`person ${fromPersonId} does not exist`)
    const personSex = role === 'partner' ? (filled(sex) ? sex : (oppositeSex[String(existing.sex)] ?? 'U')) : (sex ?? roleSex[role])
    const personName = await inheritedName(tx, role, existing.sex, fromPersonId, name ?? {})

    const personId = tx.newId()
    tx.insert('persons', { id: personId, sex: personSex, living: null })
    if (nameInputParts.some((part) => filled(personName[part]))) {
      const parts: NameInput = Object.fromEntries(nameInputParts.map((part) => [part, personName[part] ?? null]))
      tx.insert('names', { id: tx.newId(), person_id: personId, type: 'birth', is_primary: 1, sort_order: 0, ...nameColumns(parts) })
    }
    const link = (childId: string, parentId: string, relationship: string | null, order: number) =>
      tx.insert('parent_child', { id: tx.newId(), child_id: childId, parent_id: parentId, type: 'biological', relationship_id: relationship, child_order: order })

    switch (role) {
      case 'father':
      case 'mother':
        link(fromPersonId, personId, null, 0)
        return { personId, relationshipId: null }
      case 'partner': {
        const id = tx.newId()
        const sortOrder = await nextRelationshipOrder(tx, fromPersonId)
        tx.insert('relationships', { id, type: 'marriage', person1_id: fromPersonId, person2_id: personId, certainty: 3, sort_order: sortOrder })
        return { personId, relationshipId: id }
      }
      case 'brother':
      case 'sister': {
        let links = await tx.query<{ parent_id: string; relationship_id: string | null }>(
          'SELECT parent_id, relationship_id FROM parent_child WHERE child_id = ? ORDER BY child_order, id',
          [fromPersonId],
        )
        if (links.length === 0) {
          // Siblings share a parent: one not yet known stands in.
          const placeholder = tx.newId()
          tx.insert('persons', { id: placeholder, sex: 'U', living: null })
          link(fromPersonId, placeholder, null, 0)
          links = [{ parent_id: placeholder, relationship_id: null }]
        }
        for (const parent of links) link(personId, parent.parent_id, parent.relationship_id, await nextChildOrder(tx, parent.parent_id, parent.relationship_id))
        return { personId, relationshipId: links[0].relationship_id }
      }
      case 'son':
      case 'daughter': {
        let relationship = relationshipId ?? null
        if (relationship === null) {
          const own = await tx.query<{ id: string }>('SELECT id FROM relationships WHERE person1_id = ? OR person2_id = ? ORDER BY sort_order', [
            fromPersonId,
            fromPersonId,
          ])
          if (own.length === 1) relationship = own[0].id
        }
        const parents = [fromPersonId]
        if (relationship !== null) {
          const couple = await tx.get('relationships', relationship)
          if (!couple) throw new Error(`relationship ${relationship} does not exist`)
          for (const partner of [couple.person1_id, couple.person2_id]) {
            if (typeof partner === 'string' && partner !== fromPersonId) parents.push(partner)
          }
        }
        for (const parent of parents) link(personId, parent, relationship, await nextChildOrder(tx, parent, relationship))
        return { personId, relationshipId: relationship }
      }
    }
  },
}

/** The given name, with the existing person's surname and prefix where the role carries them over. */
async function inheritedName(tx: CommandTx, role: LinkRole, existingSex: unknown, fromPersonId: string, name: NewPersonName): Promise<NewPersonName> {
  if (!surnameRoles.has(role) || filled(name.surname) || filled(name.prefix)) return name
  const [row] = await tx.query<{ surname: string | null; prefix: string | null }>(
    'SELECT surname, prefix FROM names WHERE person_id = ? ORDER BY is_primary DESC, sort_order LIMIT 1',
    [fromPersonId],
  )
  const passesOn = role === 'father' || role === 'brother' || role === 'sister' || existingSex === 'M'
  if (!row || !passesOn || (!filled(row.surname) && !filled(row.prefix))) return name
  return { ...name, surname: row.surname, prefix: row.prefix }
}
