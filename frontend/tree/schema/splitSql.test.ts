import { describe, expect, it } from 'vitest'
import { splitSqlStatements } from './splitSql'

describe('splitSqlStatements', () => {
  it.each([
    ['a semicolon inside a string literal', "INSERT INTO t VALUES ('a;b'); SELECT 1;", ["INSERT INTO t VALUES ('a;b')", 'SELECT 1']],
    ['a doubled quote inside a string', "SELECT 'it''s; fine'", ["SELECT 'it''s; fine'"]],
    ['a semicolon inside a quoted identifier', 'SELECT 1 AS "a;b"', ['SELECT 1 AS "a;b"']],
    ['a last statement without ";"', 'SELECT 1; SELECT 2', ['SELECT 1', 'SELECT 2']],
    ['two semicolons in a row', 'SELECT 1;; SELECT 2;', ['SELECT 1', 'SELECT 2']],
    ['white space and comments only', '  \n-- nothing here;\n  ', []],
    ['hyphens inside a string', "SELECT '--not a comment'", ["SELECT '--not a comment'"]],
  ])('keeps %s', (_case, text, statements) => {
    expect(splitSqlStatements(text)).toEqual(statements)
  })

  it('drops a comment line with its quote and semicolon, leaving a line break', () => {
    const text = "CREATE TABLE a (x TEXT); -- it's; not split\nCREATE TABLE b (y TEXT) -- tail"
    expect(splitSqlStatements(text)).toEqual(['CREATE TABLE a (x TEXT)', 'CREATE TABLE b (y TEXT)'])
    expect(splitSqlStatements('SELECT 1 -- one\n+ 2')).toEqual(['SELECT 1 \n+ 2'])
  })
})
