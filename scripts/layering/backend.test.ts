import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { backendViolations } from './backend.mjs'

const checkout = fileURLToPath(new URL('../..', import.meta.url))

describe('the back-end layering check on a small tree', () => {
  let root: string
  const write = (path: string, text: string) => {
    mkdirSync(dirname(join(root, path)), { recursive: true })
    writeFileSync(join(root, path), text)
  }

  beforeEach(() => {
    root = mkdtempSync(join(tmpdir(), 'verdalin-layering-'))
    write('platform/core/json.hpp', '#pragma once\n')
    write('backend/db/trees.hpp', '#pragma once\n#include "platform/core/json.hpp"\n')
    write('backend/files/file_io.hpp', '#pragma once\n')
  })
  afterEach(() => rmSync(root, { recursive: true, force: true }))

  it('names an include of a subsystem the folder may not use', () => {
    // Tree files (3) do not need files and media (9).
    write('backend/db/backups.cpp', '#include "trees.hpp"\n\n#include <string>\n#include "backend/files/file_io.hpp"\n')
    expect(backendViolations(root)).toEqual([
      'backend/db/backups.cpp:4 includes backend/files/file_io.hpp: backend/db (subsystem 3) may not use backend/files (subsystem 9)',
    ])
  })

  it('lets a folder include what its subsystem needs, beside it or from the checkout', () => {
    write('backend/files/file_io.cpp', '#include "file_io.hpp"\n#include "backend/db/trees.hpp"\n#include "platform/core/json.hpp"\n')
    write('backend/files/file_io_test.cpp', '#include <gtest/gtest.h>\n#include "backend/db/trees.hpp"\n')
    expect(backendViolations(root)).toEqual([])
  })

  it('counts tests like the code beside them', () => {
    write('platform/core/json_test.cpp', '#include "json.hpp"\n#include "backend/db/trees.hpp"\n')
    expect(backendViolations(root)).toEqual([
      'platform/core/json_test.cpp:2 includes backend/db/trees.hpp: platform (subsystem 1) may not use backend/db (subsystem 3)',
    ])
  })

  it('names a folder that has no subsystem, once', () => {
    write('backend/foo/a.cpp', '#include "platform/core/json.hpp"\n')
    write('backend/foo/b.cpp', '#include "a.hpp"\n')
    write('backend/db/c.cpp', '#include "backend/foo/a.hpp"\n')
    expect(backendViolations(root)).toEqual(['backend/foo has no subsystem'])
  })

  it('allows the command table to name every subsystem, and says when it no longer needs to', () => {
    write('backend/app/command_table.cpp', '#include "backend/files/file_io.hpp"\n')
    expect(backendViolations(root)).toEqual([])
    write('backend/app/command_table.cpp', '#include "platform/core/json.hpp"\n')
    expect(backendViolations(root)).toEqual(['backend/app/command_table.cpp: the exception for * is not needed any more'])
  })
})

describe('the back end of this checkout', () => {
  it('keeps to its layers', () => {
    expect(backendViolations(checkout)).toEqual([])
  })
})
