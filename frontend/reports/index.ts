// The reports room: loading it fills the catalogue in its order.
import './catalogue/allReports'

export { buildReport, getReport, listReports, registerReport, type ReportDefinition } from './catalogue/reportRegistry'
export type { ReportDocument } from './document/reportDocument'
export * from './render'
export { defaultReportSettings, loadReportSettings, saveReportSettings, type ReportSettings } from './settings/reportSettings'
export type { PublishFile, PublishMedia, PublishResult } from './publish/publishResult'
export { publishTables } from './tables/publishTables'
export { familyBookHtml, type FamilyBookOptions } from './book/familyBookHtml'
