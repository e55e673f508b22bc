// What a feature keeps of a payload to read the answer: it never leaves the machine.
export interface AiPayloadMapping {
  /** Pseudonym to the real name it stands for. */
  pseudonyms: Record<string, string>
  /** Payload reference ("P1", "P2" …) to person id. */
  persons: Record<string, string>
  /** Payload reference ("F1", "F2" …) to fact id. */
  facts: Record<string, string>
}

export interface AiPayloadStats {
  /** Persons included. */
  persons: number
  /** Requested persons that are protected, included or not. */
  protectedPersons: number
  /** Protected persons left out. */
  omitted: number
  /** Notes that were not sent. */
  notesSkipped: number
}

export function emptyPayloadStats(): AiPayloadStats {
  return { persons: 0, protectedPersons: 0, omitted: 0, notesSkipped: 0 }
}

