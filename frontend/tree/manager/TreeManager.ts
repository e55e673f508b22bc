// The life of one open tree file in the front end: create, open (refusing what is
// not a tree or too new, backing up and migrating what is older), close, safety
// copies and their restore, and read-only views of an earlier moment.
import { viewUpdateStatements } from '../derivedRows'
import { deviceIdStatement, ensureDeviceId as ensureTreeDeviceId } from '../deviceId'
import { markImportStatement, readImportMark } from '../importMark'
import { readMeta } from '../keyValues'
import { undoStatement, type ChangeRow } from '../replay'
import { migrateSchema, newTreeSchema } from '../schema/migrate'
import { restoreMissingIndexes } from '../schema/missingIndexes'
import { latestSchemaVersion, schemaMigrations, type SchemaMigration } from '../schema/migrations'
import { readSchemaVersion } from '../schema/version'
import { seedStatements } from '../seed/seedStatements'
import type { Row, Statement } from '../sql'
import { touches } from '../touches'
import type { TreeDb } from '../TreeDb'
import type { TreeHost } from '../treeHost'
import { TreeFileError } from './TreeFileError'
import {
  backupFilePath,
  backupInFolder,
  backupPrefix,
  defaultBackupLabel,
  isPrunedLabel,
  keptPreBackups,
  treeFolderPath,
  type BackupLabel,
} from './treePaths'
import { writeDirectly } from '../directWrites'

export interface OpenTree {
  /** The tree folder as it was opened or created. */
  path: string
  name: string
  db: TreeDb
  /** Schema versions applied while opening; empty when none. */
  migrated: number[]
  /** The safety copy put back while opening, because an import into the tree had been cut off. */
  importPutBack?: string
}

/** A read-only copy of the tree at an earlier moment. */
export interface TreeView {
  db: TreeDb
  path: string
}

export interface TreeManagerOptions {
  host: TreeHost
  appVersion?: string
  now?: () => Date
  migrations?: readonly SchemaMigration[]
  /** Gives the tree a device id when it has none; the hub sync may bring its own. */
  ensureDeviceId?: (db: TreeDb) => Promise<string>
}

export const defaultAppVersion = '0.1.0'
export const fallbackTreeName = 'Verdalin'
export const noTreeOpen = 'no tree open'
export const viewBehindImport = 'an import lies after that moment: the view cannot look behind it'

// Device ids came with the schema version that prepared the change log for syncing.
const deviceIdSchemaVersion = 4

function metaInsert(key: string, value: string): Statement {
  return { sql: 'INSERT INTO meta (key, value) VALUES (?, ?)', params: [key, value] }
}

export class TreeManager {
  private current: OpenTree | null = null
  private readonly host: TreeHost
  private readonly appVersion: string
  private readonly now: () => Date
  private readonly migrations: readonly SchemaMigration[]
  private readonly latest: number
  private readonly ensureDeviceId: (db: TreeDb) => Promise<string>

  constructor(options: TreeManagerOptions) {
    this.host = options.host
    this.appVersion = options.appVersion ?? defaultAppVersion
    this.now = options.now ?? (() => new Date())
    this.migrations = options.migrations ?? schemaMigrations
    this.latest = options.migrations ? (options.migrations.at(-1)?.version ?? 0) : latestSchemaVersion
    this.ensureDeviceId = options.ensureDeviceId ?? ensureTreeDeviceId
  }

  get open(): OpenTree | null {
    return this.current
  }

  recent(): Promise<string[]> {
    return this.host.listRecent()
  }

  async createTree(folder: string, name: string): Promise<OpenTree> {
    await this.closeTree()
    const path = treeFolderPath(folder, name)
    const db = await this.host.create(path)
    return this.closingOnFailure(db, async () => {
      const schema = newTreeSchema(this.migrations)
      await writeDirectly(db, 'newTree', [
        ...schema.statements,
        metaInsert('tree_name', name),
        metaInsert('created_at', this.timestamp()),
        metaInsert('app_version', this.appVersion),
        metaInsert('active_branch', 'main'),
        ...seedStatements(),
        deviceIdStatement(),
      ])
      return this.finishOpening({ path, name, db, migrated: schema.versions })
    })
  }

  async openTree(path: string): Promise<OpenTree> {
    await this.closeTree()
    const { db, version, importPutBack } = await this.openPuttingBackCutOffImport(path)
    return this.closingOnFailure(db, async () => {
      let migrated: number[] = []
      if (version < this.latest) {
        await this.copyDatabase(path, db, 'pre-migration')
        migrated = await migrateSchema(db, this.migrateOptions())
      }
      await restoreMissingIndexes(db)
      if ((await readSchemaVersion(db)) >= deviceIdSchemaVersion) await this.ensureDeviceId(db)
      // No view is open yet: any view copy is left from a run that ended while viewing.
      await this.deleteViewCopies(path)
      const name = (await readMeta(db, 'tree_name')) ?? fallbackTreeName
      return this.finishOpening({ path, name, db, migrated, ...(importPutBack ? { importPutBack } : {}) })
    })
  }

  /** Opens the database, refusing what is not a tree or is too new for this version. */
  private async openTreeFile(path: string): Promise<{ db: TreeDb; version: number }> {
    const db = await this.host.open(path)
    const version = await this.closingOnFailure(db, async () => {
      const found = await readSchemaVersion(db)
      if (found === 0) throw TreeFileError.notATree(path)
      if (found > this.latest) throw TreeFileError.tooNew(path)
      return found
    })
    return { db, version }
  }

  /** Opens the tree's database; when an import into it was cut off, puts that import's safety copy back first. */
  private async openPuttingBackCutOffImport(path: string): Promise<{ db: TreeDb; version: number; importPutBack?: string }> {
    const opened = await this.openTreeFile(path)
    const copy = await this.closingOnFailure(opened.db, async () => {
      const cutOff = await readImportMark(opened.db)
      return cutOff === null ? null : backupInFolder(path, cutOff)
    })
    if (copy === null) return opened
    await this.host.close(opened.db)
    await this.host.restoreBackup(path, copy)
    return { ...(await this.openTreeFile(path)), importPutBack: copy }
  }

  async closeTree(): Promise<void> {
    const tree = this.current
    if (!tree) return
    this.current = null
    await this.host.close(tree.db)
  }

  /** Copies the open tree into its backups folder; gives the copy's path. */
  async backup(label: BackupLabel = defaultBackupLabel): Promise<string> {
    const tree = this.requireOpen()
    return this.copyDatabase(tree.path, tree.db, label)
  }

  /**
   * The safety copy of an import, made before its first row: the tree is marked as
   * importing into until the import's own log entry clears the mark, and a tree
   * opened with the mark still on gets this copy back.
   */
  async backupBeforeImport(label: 'pre-import' | 'pre-copy'): Promise<string> {
    const tree = this.requireOpen()
    const copy = await this.copyDatabase(tree.path, tree.db, label)
    await writeDirectly(tree.db, 'importMark', [markImportStatement(copy.slice(copy.lastIndexOf('/') + 1))])
    return copy
  }

  /** Puts a safety copy in place of the tree's database and opens the tree again. */
  async restoreBackup(backupPath: string): Promise<OpenTree> {
    const { path } = this.requireOpen()
    await this.closeTree()
    await this.host.restoreBackup(path, backupPath)
    return this.openTree(path)
  }

  /** A copy of the open tree with every change of the branch after `seq` taken back. */
  async openView(seq: number, branchId = 'main'): Promise<TreeView> {
    const tree = this.requireOpen()
    const path = await this.copyDatabase(tree.path, tree.db, 'view')
    try {
      const db = await this.host.open(path)
      await this.closingOnFailure(db, async () => {
        const later = await db.query<Row & ChangeRow>(
          'SELECT * FROM changes WHERE branch_id = ? AND seq > ? AND undone = 0 ORDER BY seq DESC',
          [branchId, seq],
        )
        if (later.some((change) => change.op === 'bulk')) throw new Error(viewBehindImport)
        const undo = later.map(undoStatement).filter((statement): statement is Statement => statement !== null)
        // What the view reads of the derived rows, such as the person list's keys, follows the rows taken back.
        const derived = viewUpdateStatements(await touches(db, later))
        if (undo.length > 0) await writeDirectly(db, 'view', [...undo, ...derived])
      })
      return { db, path }
    } catch (error) {
      // A view that could not be made leaves no copy of the past behind.
      await this.deleteViewCopies(tree.path).catch(() => undefined)
      throw error
    }
  }

  /** Closes the view's copy and deletes every view copy of the tree. */
  async closeView(view: TreeView): Promise<void> {
    const tree = this.current
    if (!tree) return
    await this.host.close(view.db)
    await this.deleteViewCopies(tree.path)
  }

  private deleteViewCopies(treePath: string): Promise<void> {
    return this.host.pruneBackups(treePath, backupPrefix('view'), 0)
  }

  private requireOpen(): OpenTree {
    if (!this.current) throw new Error(noTreeOpen)
    return this.current
  }

  private timestamp(): string {
    return this.now().toISOString()
  }

  private migrateOptions() {
    return { migrations: this.migrations, appVersion: this.appVersion, now: () => this.timestamp() }
  }

  private async copyDatabase(treePath: string, db: TreeDb, label: BackupLabel): Promise<string> {
    const destination = backupFilePath(treePath, label, this.now())
    await db.backup(destination)
    if (isPrunedLabel(label)) await this.host.pruneBackups(treePath, backupPrefix(label), keptPreBackups)
    return destination
  }

  // The recent list is written before the tree becomes current, so a failure there
  // leaves no half-opened tree behind.
  private async finishOpening(tree: OpenTree): Promise<OpenTree> {
    await this.host.addRecent(tree.path)
    this.current = tree
    return tree
  }

  private async closingOnFailure<T>(db: TreeDb, work: () => Promise<T>): Promise<T> {
    try {
      return await work()
    } catch (error) {
      await this.host.close(db).catch(() => undefined)
      throw error
    }
  }
}
