export * from './livingRule'
export * from './reportPrivacy'
export { privacyRules, type PrivacyRulesOptions } from './queries/privacyRules'
export { protectedPersonIds, type ProtectedPersonsOptions } from './queries/protectedPersonIds'
