// What this program speaks to a hub: the protocol, and the version of the rows that
// travel. Later schema versions added only indexes and tables that never travel, so
// the rows still have the shape of version 6.
export const hubProtocol = 1
export const hubSchemaVersion = 6
