import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { yearOfDatePart } from '../livingRule'
import { datePartHasYearSql, datePartYearSql } from './datePartYearSql'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

describe('datePartYearSql', () => {
  const texts = ['1850-03-12', '1850', '0850-01', '850', '850-01', '-044', '-0044-02', '-44', '12345', '185a', '18', '', '-', 'about 1850', ' 1850', '１８５０', null]
  const textsSql = `(${texts.map(() => 'SELECT ? AS text').join(' UNION ALL ')})`

  it('reads every kind of stored text as yearOfDatePart does', async () => {
    const rows = await tree.db.query<{ text: string | null; year: number | null }>(`SELECT text, ${datePartYearSql('text')} AS year FROM ${textsSql}`, texts)
    expect(rows.map((row) => [row.text, row.year])).toEqual(texts.map((text) => [text, yearOfDatePart(text)]))
  })

  it('has a condition that holds exactly where there is a year', async () => {
    const rows = await tree.db.query<{ text: string | null; has: number | null }>(`SELECT text, ${datePartHasYearSql('text')} AS has FROM ${textsSql}`, texts)
    expect(rows.map((row) => [row.text, row.has === 1])).toEqual(texts.map((text) => [text, yearOfDatePart(text) !== null]))
  })
})
