// What the publish panel's three buttons make: the website and the tables written into a
// folder the user picks, and the family book saved as one file. Each answers the line the
// panel shows when it is done, or null when the user cancelled the picker.
import { folderIsEmpty } from '@/exchange/files/fileCommands'
import { fileAccess } from '@/shell/contributions/fileAccess'
import { baseName } from '@/shell/lib/pathText'
import { chooseFolder, chooseSavePathFiltered } from '@/shell/platform/fileDialogs'
import { familyBookHtml } from '../book/familyBookHtml'
import type { ReportSettings } from '../settings/reportSettings'
import { publishTables } from '../tables/publishTables'
import type { ViewDb } from '../view/viewQueries'
import { publishSite } from '../website/publishSite'
import type { PublishResult } from './publishResult'
import { writePublishResult } from './writePublishResult'

type Translate = (key: string, values?: Record<string, unknown>) => string

export type OutputKind = 'website' | 'tables' | 'book'

export interface PublishInputs {
  db: ViewDb
  /** The open tree's folder, whose media folder the photos are copied from. */
  treeFolder: string
  settings: ReportSettings
  /** The title field as typed; empty leaves the generators their own title. */
  title: string
}

export interface Finished {
  line: string
  /** The folder written into, which the success message names. */
  folder?: string
}

const titleOf = (typed: string) => (typed === '' ? undefined : typed)

async function intoFolder(inputs: PublishInputs, t: Translate, make: () => Promise<PublishResult>): Promise<Finished | null> {
  const folder = await chooseFolder(t('publish.pickFolder'))
  if (!folder) return null
  // Asked before the generator runs, so a large site is not made only to be refused.
  if (!(await folderIsEmpty(folder))) throw new Error(t('publish.folderNotEmpty'))
  const result = await make()
  const written = await writePublishResult(folder, result, inputs.treeFolder)
  return { line: t('publish.done', { files: written, hidden: result.hidden }), folder }
}

export function makeWebsite(inputs: PublishInputs, t: Translate): Promise<Finished | null> {
  return intoFolder(inputs, t, () => publishSite(inputs.db, inputs.settings, { title: titleOf(inputs.title) }))
}

export function makeTables(inputs: PublishInputs, t: Translate): Promise<Finished | null> {
  return intoFolder(inputs, t, () => publishTables(inputs.db, inputs.settings))
}

/** `generations` as the field holds it: a number as typed, or null once emptied. */
export async function makeBook(inputs: PublishInputs, personId: string, generations: number | null, t: Translate): Promise<Finished | null> {
  const path = await chooseSavePathFiltered(t('publish.bookSave'), 'familieboek.html', [{ name: 'HTML', extensions: ['html'] }])
  if (!path) return null
  const html = await familyBookHtml(inputs.db, { personId, generations, title: titleOf(inputs.title) }, inputs.settings)
  await fileAccess.write(path, new TextEncoder().encode(html))
  return { line: t('publish.bookDone', { name: baseName(path) }) }
}
