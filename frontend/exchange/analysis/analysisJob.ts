// What an analysis needs and gives, the same whether it runs here or in a worker.
import type { ImportOptions } from '../import'
import { analyseGedzip } from './gedzip'
import { analyseImportFile, type ImportAnalysis } from './importPreview'

export type AnalysisJob =
  | { kind: 'file'; bytes: Uint8Array; options: ImportOptions }
  | { kind: 'gedzip'; bytes: Uint8Array; listing: string[]; mainPath: string; options: ImportOptions }

export function runAnalysisJob(job: AnalysisJob): ImportAnalysis {
  return job.kind === 'gedzip' ? analyseGedzip(job.bytes, job.listing, job.mainPath, job.options) : analyseImportFile(job.bytes, job.options)
}

export type AnalysisAnswer = { analysis: ImportAnalysis } | { error: string }
