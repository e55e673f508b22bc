// What this program speaks: protocol 1, and its newest tree schema, sent with every
// push, part of a push and baseline begin so the hub can refuse a mismatch.
import { latestSchemaVersion } from '@/tree/schema/migrations'

export const hubProtocol = 1

export const hubSchemaVersion = latestSchemaVersion
