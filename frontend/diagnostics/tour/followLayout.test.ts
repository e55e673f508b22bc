// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { followLayout } from './followLayout'

const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(null)))

describe('following the layout under the tour', () => {
  afterEach(() => document.body.replaceChildren())

  it('calls back once per frame for changes outside the overlay, never for its own, and not after it stops', async () => {
    const overlay = document.body.appendChild(document.createElement('div'))
    const onChange = vi.fn()
    const stop = followLayout(onChange, () => overlay)

    // A panel mounting late, and a dock resizing, in the same frame: one call.
    const panel = document.body.appendChild(document.createElement('section'))
    panel.style.width = '300px'
    await nextFrame()
    await nextFrame()
    expect(onChange).toHaveBeenCalledTimes(1)

    // The spotlight moving inside the overlay does not call back.
    overlay.appendChild(document.createElement('div')).style.left = '10px'
    await nextFrame()
    await nextFrame()
    expect(onChange).toHaveBeenCalledTimes(1)

    panel.className = 'wide'
    await nextFrame()
    await nextFrame()
    expect(onChange).toHaveBeenCalledTimes(2)

    stop()
    panel.style.width = '400px'
    window.dispatchEvent(new Event('resize'))
    await nextFrame()
    await nextFrame()
    expect(onChange).toHaveBeenCalledTimes(2)
  })
})
