import { readdirSync, truncateSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { i18n } from '@/i18n'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { queueDialogAnswers } from '../../../tests/support/dialogAnswers'
import { gzipOfZeros } from '../testing/gzipOfZeros'
import { importFailureText, ImportRefusal } from '../importRefusal'
import { useImportStore } from '../wizard/importStore'
import { readImportFile } from './readImportFile'

const { home } = useBackend()
beforeEach(() => setActivePinia(createPinia()))

/**
 * The import folders holding anything of the package named `stem`. The back end serves the
 * whole project, so other files' imports come and go in the same temporary folder meanwhile.
 */
function importFoldersHolding(stem: string): string[] {
  return readdirSync(tmpdir()).filter((name) => {
    if (!name.startsWith('verdalin-import-')) return false
    try {
      return readdirSync(join(tmpdir(), name)).some((entry) => entry.startsWith(stem))
    } catch {
      return false // gone meanwhile
    }
  })
}

/** The wizard after the file is picked in the given interface language. */
async function pickInWizard(file: string, locale: 'nl' | 'en' | 'fy') {
  const store = useImportStore()
  store.reset()
  i18n.global.locale.value = locale
  try {
    await queueDialogAnswers([file])
    await store.chooseFile()
  } finally {
    i18n.global.locale.value = 'nl'
  }
  return store
}

describe('an import file read in parts', () => {
  it.each([
    ['parts that do not divide it', 7],
    ['parts exactly its size', 40],
    ['one part larger than it', 1000],
  ])('is read whole in %s', async (_, partBytes) => {
    const file = join(scratchFolder(home), 'delen.ged')
    const bytes = new TextEncoder().encode('0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jöns\n0 TRLR\n'.slice(0, 40))
    writeFileSync(file, bytes)
    expect(await readImportFile(file, partBytes)).toEqual(bytes)
  })

  it('refuses a file beyond the largest size before it is read, in the interface language', async () => {
    // A sparse file: nothing of it is on disk.
    const file = join(scratchFolder(home), 'te-groot.ged')
    writeFileSync(file, '')
    truncateSync(file, 512 * 1024 * 1024 + 1)
    const refusal = await readImportFile(file).catch((failure: unknown) => failure)
    expect(refusal).toBeInstanceOf(ImportRefusal)
    expect((refusal as ImportRefusal).values).toEqual({ size: '513', limit: '512' })
    expect(importFailureText(refusal, i18n.global.t)).toBe('Dit bestand is te groot om in te lezen (513 MB); een bestand van ten hoogste 512 MB kan worden ingelezen')

    const store = await pickInWizard(file, 'en')
    expect(store.step).toBe('file')
    expect(store.error).toBe('This file is too large to be read (513 MB); a file of at most 512 MB can be read')
  })

  it.each([
    ['nl', 'Dit bestand is te groot om in te lezen (2048 MB); een bestand van ten hoogste 512 MB kan worden ingelezen'],
    ['en', 'This file is too large to be read (2048 MB); a file of at most 512 MB can be read'],
    ['fy', 'Dizze triem is te grut om yn te lêzen (2048 MB); in triem fan op syn heechst 512 MB kin ynlêzen wurde'],
  ] as const)('refuses a file of 2 GB when it is picked, in the wizard in %s', async (locale, message) => {
    const file = join(scratchFolder(home), 'twee-gigabyte.ged')
    writeFileSync(file, '')
    truncateSync(file, 2 * 1024 * 1024 * 1024)
    const store = await pickInWizard(file, locale)
    expect(store.step).toBe('file')
    expect(store.error).toBe(message)
  })

  describe('a package whose content is beyond the largest size', () => {
    const packages: Record<string, string> = {}
    beforeAll(async () => {
      // Gramps files are gzip packages too, whatever their name.
      for (const name of ['te-groot.ged.gz', 'te-groot.gramps']) {
        packages[name] = join(scratchFolder(home), name)
        await gzipOfZeros(packages[name], 257)
      }
    }, 60_000)

    it.each([
      ['nl', 'te-groot.ged.gz', 'De inhoud van dit pakket is te groot om in te lezen; uitgepakt kan ten hoogste 256 MB worden ingelezen'],
      ['en', 'te-groot.gramps', 'The content of this package is too large to be read; at most 256 MB unpacked can be read'],
      ['fy', 'te-groot.ged.gz', 'De ynhâld fan dit pakket is te grut om yn te lêzen; útpakt kin op syn heechst 256 MB ynlêzen wurde'],
    ] as const)('is refused when it is picked, in the wizard in %s (%s)', async (locale, name, message) => {
      const store = await pickInWizard(packages[name], locale)
      expect(store.error).toBe(message)
      expect(store.step).toBe('file')
      expect(store.preview).toBeNull()
      expect(importFoldersHolding('te-groot')).toEqual([])
    }, 60_000)
  })
})
