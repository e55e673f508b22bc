// Which command links a relative chosen in the link dialog, and with what, for each role
// the dialog is opened for, and whom it offers. The commands refuse impossible links themselves.
import type { AddChildArgs, CreatePersonAndLinkArgs } from '@/records/family/commands'
import type { AddParentArgs, CreateRelationshipArgs } from '@/records/relationships/commands'
import type { LinkRole } from '@/shell/stores/ui'

export interface LinkRequest {
  role: LinkRole
  /** The couple a child joins; without it the child is linked to the current person only. */
  relationshipId?: string
}

export type ExistingLink =
  | { kind: 'parent'; args: AddParentArgs }
  | { kind: 'partner'; args: CreateRelationshipArgs }
  | { kind: 'child'; args: AddChildArgs }

/** The sex a role cannot have: a father is sought among all but women, a mother among all but men. */
export function sexLeftOut(role: LinkRole): string | undefined {
  return role === 'father' ? 'F' : role === 'mother' ? 'M' : undefined
}

/** Linking the existing person `personId` to the current person in the request's role. */
export function existingLink(request: LinkRequest, currentId: string, personId: string): ExistingLink {
  switch (request.role) {
    case 'father':
    case 'mother':
      return { kind: 'parent', args: { childId: currentId, parentId: personId } }
    case 'partner':
      return { kind: 'partner', args: { person1Id: currentId, person2Id: personId } }
    case 'child':
      return {
        kind: 'child',
        args: request.relationshipId ? { childId: personId, relationshipId: request.relationshipId } : { childId: personId, parentId: currentId },
      }
  }
}

/** A new relative for the current person, named by the typed text as given name when there is any. */
export function newRelativeArgs(request: LinkRequest, currentId: string, typed: string): CreatePersonAndLinkArgs {
  const given = typed.trim()
  const args: CreatePersonAndLinkArgs =
    request.role === 'child'
      ? { role: 'son', fromPersonId: currentId, sex: 'U', ...(request.relationshipId ? { relationshipId: request.relationshipId } : {}) }
      : { role: request.role, fromPersonId: currentId }
  if (given !== '') args.name = { given }
  return args
}
