export { ignoreFinding, type IgnoreArgs } from './ignoreFinding'
export { setRules } from './setRules'
export { unignoreFinding } from './unignoreFinding'
