// What this program speaks to a hub: protocol 1, and the schema of the rows that travel,
// sent with every push, part of a push and baseline begin so the hub can refuse a mismatch.

export const hubProtocol = 1

/**
 * The newest migration that changed a table whose rows travel. Later migrations add only
 * indexes and tables this device keeps for itself, so hubs and other devices of this
 * schema exchange rows with it unchanged.
 */
export const hubSchemaVersion = 6
