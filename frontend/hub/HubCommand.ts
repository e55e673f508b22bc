// One command of the change log as it travels to and from the hub.

export type HubRowOp = 'insert' | 'update' | 'delete'

/** One change row of a command; the images are the change log's JSON texts. */
export interface HubCommandRow {
  table_name: string
  row_id: string
  op: HubRowOp
  before_json: string | null
  after_json: string | null
}

export interface HubCommand {
  commandId: string
  type: string
  label: string
  ts: string
  /** Empty when the device is not known. */
  deviceId: string
  authorId: string | null
  /** The hub sequence number the command was made on. */
  baseHubSeq: number | null
  rows: HubCommandRow[]
  /** Set on commands pulled from the hub. */
  hubSeq?: number
}
