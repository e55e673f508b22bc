import { describe, expect, it } from 'vitest'
import { pedigree } from './booklet.testing'
import { bookletPageGeometry } from './geometry'
import { paginatePedigreeBooklet, type BookletPage } from './paginate'

const numbersOf = (page: BookletPage) => page.slots.map((slot) => slot.number)
const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i)

describe('paginatePedigreeBooklet', () => {
  it('pages five generations in four columns: page 1, then one page per person of its last column', () => {
    const booklet = paginatePedigreeBooklet({ rootId: 'P1', ...pedigree(5), generations: 5 })
    expect(numbersOf(booklet.pages[0])).toEqual(range(1, 15))
    expect(booklet.pages.slice(1).map((page) => [page.page, page.rootNumber, page.fromPage])).toEqual(range(8, 15).map((n) => [n - 6, n, 1]))
    expect(booklet.pages[0].slots.filter((slot) => slot.row === 3).map((slot) => slot.continuesOnPage)).toEqual(range(2, 9))
    // Each continuation holds its person and two more generations, the last of them not continued.
    expect(numbersOf(booklet.pages[1])).toEqual([8, 16, 17, 32, 33, 34, 35])
    expect(booklet.pages[1].slots.map((slot) => slot.index)).toEqual([0, 0, 1, 0, 1, 2, 3])
    expect(booklet.pages[1].slots.some((slot) => slot.continuesOnPage !== undefined)).toBe(false)
    // The index points to the page a continued person heads.
    expect(booklet.indexPages.flat().find((entry) => entry.personId === 'P8')).toMatchObject({ numbers: [8], page: 2 })
    expect(booklet.indexPages.map((entries) => entries.length)).toEqual([46, 17])
  })

  it('stops at the generations asked for, and without parents on the first page', () => {
    expect(paginatePedigreeBooklet({ rootId: 'P1', ...pedigree(5), generations: 3 }).pages).toHaveLength(1)
    expect(paginatePedigreeBooklet({ rootId: 'P1', ...pedigree(4), generations: 4 }).pages).toHaveLength(9)
    const alone = paginatePedigreeBooklet({ rootId: 'nobody', parents: new Map(), people: new Map(), generations: 99, perPage: 1 })
    expect([alone.perPage, alone.pages[0].slots]).toEqual([2, [{ number: 1, row: 0, index: 0, personId: 'nobody', name: '?', years: '', isRoot: true }]])
  })

  it('draws a person with two numbers once and refers to it from the other', () => {
    // P5, the father's mother, is also 14, the mother's mother's father.
    const booklet = paginatePedigreeBooklet({ rootId: 'P1', ...pedigree(5, { 14: 5 }), generations: 5 })
    const page1 = booklet.pages[0]
    expect(page1.slots.find((slot) => slot.number === 14)).toMatchObject({ personId: 'P5', seeNumber: 5, seePage: 1 })
    expect(page1.slots.find((slot) => slot.number === 14)!.continuesOnPage).toBeUndefined()
    // Her ancestors are drawn under 10 and 11 only.
    expect(numbersOf(page1)).toEqual([...range(1, 15)])
    expect(booklet.pages.map((page) => page.rootNumber)).toEqual([1, 8, 9, 10, 11, 12, 13, 15])
    const entry = booklet.indexPages.flat().find((one) => one.personId === 'P5')
    expect(entry).toMatchObject({ numbers: [5, 14], page: 1 })
  })

  it('refers a second number to the page where the line goes on', () => {
    // P8 stands in the last column twice, as 8 and as 15.
    const booklet = paginatePedigreeBooklet({ rootId: 'P1', ...pedigree(5, { 15: 8 }), generations: 5 })
    const last = booklet.pages[0].slots.filter((slot) => slot.row === 3)
    expect(last.find((slot) => slot.number === 8)).toMatchObject({ continuesOnPage: 2 })
    expect(last.find((slot) => slot.number === 15)).toMatchObject({ seeNumber: 8, seePage: 2 })
    expect(booklet.pages).toHaveLength(8)
    expect(booklet.indexPages.flat().find((one) => one.personId === 'P8')).toMatchObject({ numbers: [8, 15], page: 2 })
  })

  it('ends on parent links in a circle', () => {
    const parents = new Map([
      ['a', ['b', null]],
      ['b', ['a', null]],
    ] as [string, [string | null, string | null]][])
    const booklet = paginatePedigreeBooklet({ rootId: 'a', parents, people: new Map(), generations: 40 })
    expect(booklet.pages[0].slots.map((slot) => [slot.number, slot.seeNumber])).toEqual([
      [1, undefined],
      [2, undefined],
      [4, 1],
    ])
  })

  it('cuts the index of 100 persons into pages of 46, 46 and 8, sorted by name', () => {
    // Six generations, cut off after number 100.
    const { parents, people } = pedigree(6)
    parents.set('P50', ['P100', null])
    for (let n = 51; n < 64; n++) parents.delete(`P${n}`)
    const booklet = paginatePedigreeBooklet({ rootId: 'P1', parents, people, generations: 6 })
    expect(booklet.indexPages.map((entries) => entries.length)).toEqual([46, 46, 8])
    expect(booklet.indexPages[0].slice(0, 3).map((entry) => entry.name)).toEqual(['P1', 'P10', 'P100'])
  })
})

describe('bookletPageGeometry', () => {
  it('places columns of 41.5 mm with 8 mm between, boxes centred in their bands', () => {
    const [page] = paginatePedigreeBooklet({ rootId: 'P1', ...pedigree(3), generations: 3 }).pages
    const { boxes, links } = bookletPageGeometry(page, 4)
    expect(boxes[0]).toMatchObject({ x: 10, w: 41.5, h: 20, y: 28 + 245 / 2 - 10 })
    const eight = boxes.find((box) => box.slot.number === 8)!
    expect([eight.x, eight.h, eight.y]).toEqual([10 + 3 * 49.5, 20, 28 + 245 / 16 - 10])
    expect(links).toHaveLength(14)
    expect(links[0]).toEqual({ x1: 51.5, y1: 28 + 245 / 2, x2: 59.5, y2: 28 + 245 / 4 })
  })

  it('makes the sixth column’s boxes 245/32 − 2 mm high', () => {
    const [page] = paginatePedigreeBooklet({ rootId: 'P1', ...pedigree(6), generations: 6, perPage: 6 }).pages
    const box = bookletPageGeometry(page, 6).boxes.find((one) => one.slot.row === 5)!
    expect(box.h).toBeCloseTo(245 / 32 - 2)
  })
})
