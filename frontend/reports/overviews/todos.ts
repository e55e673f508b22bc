// The open research tasks, most urgent first.
import type { Row, SqlValue } from '@/tree/sql'
import { tableDocument } from '../document/assembleReport'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import { plainText } from '../view/plainText'
import { overviewPersonName } from './overviewRows'

interface TaskRow extends Row {
  person_id: string | null
  text: SqlValue
  priority: SqlValue
}

export async function todosReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now, 'list')
  const tasks = await context.db.query<TaskRow>('SELECT person_id, text, priority FROM todos WHERE done = 0 ORDER BY priority DESC, created_at')
  const rows = tasks.map((task) => {
    // The task's text is the user's own and shows whatever the person's display.
    const person = task.person_id === null ? '—' : overviewPersonName(settings, view.persons.get(task.person_id))
    return person === null ? null : [person, plainText(task.text), String(task.priority ?? '')]
  })
  const head = [inLocale(settings, 'Persoon', 'Person'), inLocale(settings, 'Taak', 'Task'), inLocale(settings, 'Prioriteit', 'Priority')]
  return tableDocument(context, view, 'ovTodos', inLocale(settings, 'Uit te zoeken', 'To research'), head, rows)
}
