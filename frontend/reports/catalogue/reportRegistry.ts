// The one registry through which every report is listed, chosen and built.
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext, ReportParams } from '../settings/reportContext'
import { loadReportSettings, type ReportSettings } from '../settings/reportSettings'
import type { TreeDb } from '@/tree/TreeDb'

export type ReportParam = 'generations' | 'ancestor' | 'surname' | 'relationship'

export interface ReportDefinition {
  /** Overview ids begin with "ov". */
  id: string
  label: string
  labelEn: string
  needsPerson: boolean
  params: ReportParam[]
  build: (context: ReportContext) => Promise<ReportDocument>
}

const registry = new Map<string, ReportDefinition>()

/** A definition of a known id takes the old one's place in the order. */
export function registerReport(definition: ReportDefinition): void {
  registry.set(definition.id, definition)
}

export function listReports(): ReportDefinition[] {
  return [...registry.values()]
}

export function getReport(id: string): ReportDefinition | undefined {
  return registry.get(id)
}

export interface BuildOptions {
  settings?: ReportSettings
  now?: Date
  personId?: string | null
  params?: ReportParams
}

export async function buildReport(db: ReportContext['db'], id: string, options: BuildOptions = {}): Promise<ReportDocument> {
  const definition = registry.get(id)
  if (!definition) throw new Error(`unknown report: ${id}`)
  const context: ReportContext = {
    db,
    settings: options.settings ?? (await loadReportSettings(db)),
    now: options.now ?? new Date(),
    personId: options.personId ?? null,
    params: options.params ?? {},
  }
  return definition.build(context)
}
