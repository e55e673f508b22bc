import { describe, expect, it } from 'vitest'
import { JobQueue } from './JobQueue'

function gate() {
  let open!: () => void
  const opened = new Promise<void>((resolve) => (open = resolve))
  return { opened, open }
}

describe('the job queue', () => {
  it('runs jobs one after another, and a failed job holds up nothing', async () => {
    const queue = new JobQueue()
    const log: string[] = []
    const first = gate()
    const a = queue.add(async () => {
      log.push('a starts')
      await first.opened
      log.push('a ends')
    })
    const b = queue.add(() => {
      log.push('b')
      throw new Error('b failed')
    })
    const c = queue.add(() => log.push('c'))
    await Promise.resolve()
    expect(log).toEqual(['a starts'])
    first.open()
    await a
    await expect(b).rejects.toThrow('b failed')
    await c
    expect(log).toEqual(['a starts', 'a ends', 'b', 'c'])
  })

  it('becomes idle only after jobs added while it waited', async () => {
    const queue = new JobQueue()
    const log: string[] = []
    const first = gate()
    void queue.add(() => first.opened)
    const idle = queue.idle().then(() => log.push('idle'))
    void queue.add(() => {
      log.push('second')
      void queue.add(() => log.push('added by the second'))
    })
    first.open()
    await idle
    expect(log).toEqual(['second', 'added by the second', 'idle'])
  })
})
