export * from './gedzip'
export * from './importFile'
export * from './importPreview'
export * from './sniffImportFormat'
