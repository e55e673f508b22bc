export * from './factTypes'
export * from './participantRoles'
export * from './vitalTypes'
export * from './factLabel'
