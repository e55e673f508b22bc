// How waiting commands go to a hub, for the main line and shared branches alike: in
// batches under a command count and a byte limit, and a command too large for any
// batch alone, in parts, after the batch before it has gone.
import { splitCommandRows } from './commandParts'
import type { HubCommand, PushAnswer, PushPartAnswer } from './transport/syncWire'
import type { PushPartBody } from './transport/HubTransport'
import { jsonByteSize } from './wireSize'

export interface PushPlan {
  maxCommands: number
  pushBytes: number
  partBytes: number
  /** `forced` for the flush before a command sent in parts and the one after the last command. */
  sendBatch(commands: HubCommand[], forced: boolean): Promise<void>
  sendPart(body: PushPartBody): Promise<PushPartAnswer>
  /** The results of a command sent in parts, from the answer to its last part. */
  recordParts(answer: PushAnswer): Promise<void>
}

async function pushInParts(command: HubCommand, plan: PushPlan): Promise<void> {
  const parts = splitCommandRows(command, plan.partBytes)
  let uploadId: string | null = null
  for (const [index, rows] of parts.entries()) {
    const answer = await plan.sendPart({ uploadId, index, count: parts.length, command: { ...command, rows } })
    uploadId = answer.uploadId
    if (answer.done && answer.final) await plan.recordParts(answer.final)
  }
}

export async function pushInBatches(commands: readonly HubCommand[], plan: PushPlan): Promise<void> {
  let batch: HubCommand[] = []
  let batchBytes = 0
  const flush = async (forced: boolean) => {
    const sent = batch
    batch = []
    batchBytes = 0
    await plan.sendBatch(sent, forced)
  }
  for (const command of commands) {
    const size = jsonByteSize(command)
    if (size > plan.pushBytes) {
      await flush(true)
      await pushInParts(command, plan)
      continue
    }
    if (batchBytes + size > plan.pushBytes || batch.length >= plan.maxCommands) await flush(false)
    batch.push(command)
    batchBytes += size
  }
  await flush(true)
}
