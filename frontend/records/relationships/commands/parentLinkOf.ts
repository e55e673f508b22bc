import type { Row } from '@/tree/sql'
import type { CommandTx } from '@/versions/CommandTx'

/** The link of the child and parent; refused when they are not linked. */
export async function parentLinkOf(tx: CommandTx, childId: string, parentId: string): Promise<Row> {
  const [link] = await tx.query('SELECT * FROM parent_child WHERE child_id = ? AND parent_id = ?', [childId, parentId])
  if (!link) throw new Error('these persons are not linked as child and parent')
  return link
}
