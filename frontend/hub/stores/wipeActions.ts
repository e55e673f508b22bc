// The sync store's side of wipe orders: a sweep over every tree in the recent list
// when the application starts and after signing in, and a check of the open tree once
// its share is found ended.
import { ref } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import type { useTreeStore } from '@/tree/stores/tree'
import { treeHost } from '@/tree/treeHost'
import type { TreeDb } from '@/tree/TreeDb'
import { hubAccounts } from '../transport/hubAccounts'
import { hubShares } from '../transport/hubShares'
import { wipeLocalCopy, type WipeOutcome } from '../wipes/wipeLocalCopy'
import { findWipeOrder, readHubLink, type HubWipeOrder } from '../wipes/wipeOrders'

export const wipeToastMs = 15_000

export interface WipeActionContext {
  trees: ReturnType<typeof useTreeStore>
  /** The bound hub and hub tree of the open tree, when it is linked. */
  bound: () => { hubId: string; hubTreeId: string } | null
}

async function ordersOf(hubId: string): Promise<HubWipeOrder[]> {
  return (await hubShares(hubId).wipeOrders()).map((order) => ({ ...order, hubId }))
}

export function wipeActions({ trees, bound }: WipeActionContext) {
  const { t } = i18n.global
  const wiped = ref<{ at: string; saved: string | null } | null>(null)
  const handled = new Set<string>()
  let sweeping: Promise<void> | null = null

  function tell(outcome: WipeOutcome): void {
    wiped.value = { at: new Date().toISOString(), saved: outcome.saved }
    const done = outcome.saved ? t('share.wipedSaved', { file: outcome.saved }) : t('share.wiped')
    toast.info(`${done} ${t('share.wipedBackup', { file: outcome.backup })}`, { duration: wipeToastMs })
  }

  async function wipeOpen(order: HubWipeOrder): Promise<boolean> {
    const open = trees.tree
    if (!open || trees.viewing) return false
    const outcome = await wipeLocalCopy(open.db, open.path, order.hubId, order.id, {
      handled,
      close: () => trees.close(),
      stillOpen: () => trees.tree?.path === open.path,
    })
    if (outcome) tell(outcome)
    return outcome !== null
  }

  async function wipeClosed(path: string, orders: readonly HubWipeOrder[]): Promise<boolean> {
    let db: TreeDb
    try {
      db = await treeHost.open(path)
    } catch {
      return false
    }
    let closed = false
    const close = async () => {
      if (closed) return
      closed = true
      await treeHost.close(db)
    }
    try {
      const order = findWipeOrder(orders, await readHubLink(db))
      if (!order) return false
      const outcome = await wipeLocalCopy(db, path, order.hubId, order.id, { handled, close, stillOpen: () => !closed })
      if (outcome) tell(outcome)
      return outcome !== null
    } finally {
      await close().catch(() => undefined)
    }
  }

  async function sweep(): Promise<void> {
    const orders: HubWipeOrder[] = []
    for (const entry of await hubAccounts.list()) {
      if (!entry.user || !entry.linked) continue
      orders.push(...(await ordersOf(entry.hubId).catch(() => [])))
    }
    const open = orders.filter((order) => !handled.has(order.id))
    if (open.length === 0) return
    let removed = false
    for (const path of await treeHost.listRecent()) {
      try {
        if (path === trees.tree?.path) {
          const link = bound()
          const order = link && findWipeOrder(open, { hubId: link.hubId, hubTreeId: link.hubTreeId })
          if (order && (await wipeOpen(order))) removed = true
        } else if (await wipeClosed(path, open)) {
          removed = true
        }
      } catch {
        // The order stays unhandled; the next sweep tries again.
      }
    }
    if (removed) await trees.refreshRecent()
  }

  /** Carries out the wipe orders of every signed-in hub; a call during a sweep joins it. */
  function sweepWipes(): Promise<void> {
    sweeping ??= sweep()
      .catch(() => undefined)
      .finally(() => {
        sweeping = null
      })
    return sweeping
  }

  /** After a cycle found the share ended: the open tree's own order, if the hub gave one. */
  async function checkWipeOrder(): Promise<boolean> {
    const link = bound()
    if (!link) return false
    const order = findWipeOrder(await ordersOf(link.hubId), { hubId: link.hubId, hubTreeId: link.hubTreeId })
    return order ? wipeOpen(order) : false
  }

  return { wiped, sweepWipes, checkWipeOrder }
}
