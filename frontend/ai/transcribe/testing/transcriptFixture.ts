// Scans around the life story family: Jan's baptism register (linked to his birth),
// a record of the protected Piet, a record of 1950 and the marriage of Jan and Aaltje.
import { insertRows } from '@/records/testing/recordRows'
import type { TreeDb } from '@/tree/TreeDb'
import { seedStoryFamily } from '../../story/testing/storyFixture'

export async function seedScans(db: TreeDb): Promise<void> {
  await seedStoryFamily(db)
  const media = (id: string, title: string, date1: string | null) => ({ id, file_name: `${id}.png`, mime: 'image/png', title, description: 'Doopboek, blad 12', date1, created_at: '2026-01-01' })
  await insertRows(db, [
    ['media', [media('register', 'Doop Jan de Vries', '1833-03-10'), media('piet-scan', 'Geboorte Piet Jansen', null), media('recent', 'Akte', '1950'), media('marriage', 'Huwelijk', null)]],
    [
      'media_links',
      [
        { id: 'l-1', media_id: 'register', target_type: 'fact', target_id: 'f-birth', sort_order: 0 },
        { id: 'l-2', media_id: 'piet-scan', target_type: 'person', target_id: 'piet', sort_order: 0 },
        { id: 'l-3', media_id: 'marriage', target_type: 'relationship', target_id: 'r-aaltje', sort_order: 1 },
        { id: 'l-4', media_id: 'marriage', target_type: 'fact', target_id: 'f-marr', sort_order: 0 },
        { id: 'l-5', media_id: 'marriage', target_type: 'fact', target_id: 'gone', sort_order: 2 },
      ],
    ],
  ])
}
