// A family tree written straight into a test tree: persons with a primary name and
// dated facts, relationships, parent links, places, sources, witnesses, notes and portraits.
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

export interface PersonFields {
  sex?: 'M' | 'F' | 'U'
  given?: string
  prefix?: string
  surname?: string
  born?: number | string
  bornIn?: string
  died?: number | string
  living?: number | null
  privacy?: string
}

export interface FactFields {
  date?: number | string
  place?: string
  description?: string
  cause?: string
  certainty?: number
  owner?: 'person' | 'relationship'
  sortOrder?: number
}

const dateColumns = (date: number | string | undefined): Row =>
  date === undefined ? { date_kind: 'none' } : { date_kind: 'exact', date1: typeof date === 'number' ? String(date).padStart(4, '0') : date }

export class TreeScene {
  private readonly rows = new Map<string, Row[]>()
  private counter = 0

  private add(table: string, row: Row): void {
    const list = this.rows.get(table)
    if (list) list.push(row)
    else this.rows.set(table, [row])
  }

  private nextId(prefix: string): string {
    return `${prefix}${++this.counter}`
  }

  place(id: string, name: string, parentId: string | null = null): this {
    this.add('places', { id, name, parent_id: parentId })
    return this
  }

  person(id: string, fields: PersonFields = {}): this {
    this.add('persons', { id, sex: fields.sex ?? 'U', living: fields.living ?? null, privacy: fields.privacy ?? 'auto' })
    if (fields.given !== undefined || fields.surname !== undefined || fields.prefix !== undefined) {
      this.add('names', { id: `${id}-n`, person_id: id, is_primary: 1, given: fields.given ?? null, prefix: fields.prefix ?? null, surname: fields.surname ?? null })
    }
    if (fields.born !== undefined || fields.bornIn !== undefined) this.fact(`${id}-b`, id, 'BIRT', { date: fields.born, place: fields.bornIn })
    if (fields.died !== undefined) this.fact(`${id}-d`, id, 'DEAT', { date: fields.died, sortOrder: 5 })
    return this
  }

  name(personId: string, fields: { given?: string; prefix?: string; surname?: string; primary?: boolean; sortOrder?: number }): this {
    this.add('names', { id: this.nextId('n'), person_id: personId, is_primary: fields.primary ? 1 : 0, sort_order: fields.sortOrder ?? 1, given: fields.given ?? null, prefix: fields.prefix ?? null, surname: fields.surname ?? null })
    return this
  }

  fact(id: string, ownerId: string, type: string, fields: FactFields = {}): this {
    this.add('facts', {
      id,
      owner_type: fields.owner ?? 'person',
      owner_id: ownerId,
      type,
      ...dateColumns(fields.date),
      place_id: fields.place ?? null,
      description: fields.description ?? null,
      cause: fields.cause ?? null,
      certainty: fields.certainty ?? 3,
      sort_order: fields.sortOrder ?? (type === 'BIRT' ? 0 : 1),
    })
    return this
  }

  /** A relationship of two persons (or one), with a marriage fact when a date or place is given. */
  couple(id: string, one: string | null, two: string | null, fields: { married?: number | string; place?: string; type?: string; sortOrder?: number } = {}): this {
    this.add('relationships', { id, type: fields.type ?? 'marriage', person1_id: one, person2_id: two, sort_order: fields.sortOrder ?? 0 })
    if (fields.married !== undefined || fields.place !== undefined) this.fact(`${id}-m`, id, 'MARR', { owner: 'relationship', date: fields.married, place: fields.place })
    return this
  }

  child(childId: string, parentIds: readonly string[], fields: { order?: number; type?: string } = {}): this {
    for (const parentId of parentIds) {
      this.add('parent_child', { id: `${childId}<${parentId}`, child_id: childId, parent_id: parentId, type: fields.type ?? 'biological', child_order: fields.order ?? 0 })
    }
    return this
  }

  cite(factId: string, title: string, page: string | null = null): this {
    const sourceId = `src-${title}`
    if (!(this.rows.get('sources') ?? []).some((row) => row.id === sourceId)) this.add('sources', { id: sourceId, title })
    this.add('citations', { id: this.nextId('c'), source_id: sourceId, target_type: 'fact', target_id: factId, page, sort_order: this.counter })
    return this
  }

  witness(factId: string, who: { personId?: string; name?: string }, role = 'witness'): this {
    this.add('fact_participants', { id: this.nextId('w'), fact_id: factId, person_id: who.personId ?? null, name_text: who.name ?? null, role, sort_order: this.counter })
    return this
  }

  note(targetType: 'person' | 'fact', targetId: string, text: string, field: string | null = null, sortOrder = 0): this {
    this.add('notes', { id: this.nextId('note'), target_type: targetType, target_id: targetId, text, field, sort_order: sortOrder })
    return this
  }

  portrait(personId: string, fileName: string, publish = 1): this {
    const mediaId = this.nextId('m')
    this.add('media', { id: mediaId, file_name: fileName, publish })
    this.add('media_links', { id: this.nextId('ml'), media_id: mediaId, target_type: 'person', target_id: personId, is_primary: 1 })
    return this
  }

  async write(db: TreeDb): Promise<void> {
    const order = ['places', 'sources', 'persons', 'names', 'relationships', 'parent_child', 'facts', 'citations', 'fact_participants', 'notes', 'media', 'media_links']
    await insertRows(db, order.filter((table) => this.rows.has(table)).map((table) => [table, this.rows.get(table)!] as const))
  }
}
