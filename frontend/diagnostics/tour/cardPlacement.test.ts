import { describe, expect, it } from 'vitest'
import { placeCard } from './cardPlacement'

const window = { width: 1280, height: 800 }

describe('placing the tour card', () => {
  it('centres the card without a target', () => {
    expect(placeCard(null, window)).toEqual({ spotlight: null, card: { centred: true } })
  })

  it.each([
    // The card's bottom at 100 + 6 + 12 + 180 = 298 fits.
    ['below the target', { left: 100, top: 50, width: 200, height: 44 }, 180, { left: 100, top: 112 }],
    // Below would end at 792, exactly 8 px above the bottom: still fits.
    ['below, ending at the margin', { left: 100, top: 550, width: 40, height: 44 }, 180, { left: 100, top: 612 }],
    // One pixel more and it goes above: 551 - 6 - 12 - 180 = 353.
    ['above a target near the bottom', { left: 100, top: 551, width: 40, height: 44 }, 180, { left: 100, top: 353 }],
    // Above would leave 8 px: 206 - 6 - 12 - 180 = 8.
    ['above, starting at the margin', { left: 100, top: 206, width: 40, height: 600 }, 180, { left: 100, top: 8 }],
    // Neither fits: held at the target's top, within the window.
    ['inside a target taller than the window', { left: 100, top: 205, width: 40, height: 600 }, 180, { left: 100, top: 205 }],
    ['held inside for a target from the top', { left: 100, top: -50, width: 40, height: 2000 }, 180, { left: 100, top: 8 }],
    ['held above the bottom by its measured height', { left: 100, top: 400, width: 40, height: 2000 }, 600, { left: 100, top: 192 }],
    ['held off the left edge', { left: 2, top: 50, width: 40, height: 44 }, 180, { left: 8, top: 112 }],
    ['held off the right edge', { left: 1200, top: 50, width: 40, height: 44 }, 180, { left: 932, top: 112 }],
  ])('places the card %s', (_, target, height, card) => {
    const placed = placeCard(target, window, height)
    expect(placed.card).toEqual(card)
    expect(placed.spotlight).toEqual({ left: target.left - 6, top: target.top - 6, width: target.width + 12, height: target.height + 12 })
  })
})
