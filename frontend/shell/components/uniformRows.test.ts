import { describe, expect, it } from 'vitest'
import { offsetShowing, rowsInView } from './uniformRows'

describe('rowsInView', () => {
  it.each([
    // count, row height, offset, height, overscan, expected
    [0, 28, 0, 280, 12, null],
    [100_000, 0, 0, 280, 12, null],
    [100_000, 28, 0, 280, 0, { first: 0, last: 9 }],
    [100_000, 28, 0, 280, 12, { first: 0, last: 21 }],
    [100_000, 28, 14, 280, 0, { first: 0, last: 10 }],
    [100_000, 28, 2800, 280, 2, { first: 98, last: 111 }],
    [5, 28, 0, 280, 12, { first: 0, last: 4 }],
    [100_000, 28, 2_799_720, 280, 3, { first: 99_987, last: 99_999 }],
    // Not measured yet: the first row and the overscan.
    [100_000, 28, 0, 0, 12, { first: 0, last: 12 }],
    // An offset past the end (the list just got shorter) keeps to the last rows.
    [10, 28, 28_000, 280, 2, { first: 7, last: 9 }],
  ])('%i rows of %i px at offset %i in %i px with overscan %i', (count, rowHeight, offset, height, overscan, expected) => {
    expect(rowsInView(count, rowHeight, { offset, height }, overscan)).toEqual(expected)
  })
})

describe('offsetShowing', () => {
  const view = { offset: 280, height: 280 }
  it.each([
    ['start', 50, 1400],
    ['end', 50, 1148],
    ['center', 50, 1274],
    ['auto', 14, null],
    ['auto', 5, 140],
    ['auto', 9, 252],
    ['auto', 50, 1148],
    ['start', 99, 2520],
    ['center', 0, 0],
  ] as const)('%s for row %i', (align, index, expected) => {
    expect(offsetShowing(index, 100, 28, view, align)).toBe(expected)
  })
})
