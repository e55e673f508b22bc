export * from './nameForms'
export * from './splitNameText'
