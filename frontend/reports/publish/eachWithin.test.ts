import { describe, expect, it } from 'vitest'
import { eachWithin } from './eachWithin'

const tick = () => new Promise((resolve) => setTimeout(resolve, 1))

describe('calls a few at a time', () => {
  it('starts the calls in order with no more than the width under way', async () => {
    const started: number[] = []
    let running = 0
    let most = 0
    await eachWithin([...Array(20).keys()], 3, async (item) => {
      started.push(item)
      most = Math.max(most, ++running)
      await tick()
      running--
    })
    expect(started).toEqual([...Array(20).keys()])
    expect(most).toBe(3)
  })

  it('starts nothing after a failure and throws the first failure once the others have ended', async () => {
    const ended: number[] = []
    const run = eachWithin([...Array(20).keys()], 3, async (item) => {
      await tick()
      if (item === 3 || item === 4) throw new Error(`failed at ${item}`)
      ended.push(item)
    })
    await expect(run).rejects.toThrow('failed at 3')
    expect(ended.sort((a, b) => a - b)).toEqual([0, 1, 2, 5])
  })
})
