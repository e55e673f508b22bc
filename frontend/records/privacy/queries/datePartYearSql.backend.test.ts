import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { yearOfDatePart } from '../livingRule'
import { datePartYearSql } from './datePartYearSql'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

describe('datePartYearSql', () => {
  it('reads every kind of stored text as yearOfDatePart does', async () => {
    const texts = ['1850-03-12', '1850', '0850-01', '850', '850-01', '-044', '-0044-02', '-44', '12345', '185a', '18', '', '-', 'about 1850', ' 1850', '１８５０', null]
    const rows = await tree.db.query<{ text: string | null; year: number | null }>(
      `SELECT text, ${datePartYearSql('text')} AS year FROM (${texts.map(() => 'SELECT ? AS text').join(' UNION ALL ')})`,
      texts,
    )
    expect(rows.map((row) => [row.text, row.year])).toEqual(texts.map((text) => [text, yearOfDatePart(text)]))
  })
})
