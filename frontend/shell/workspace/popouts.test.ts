// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest'
import {
  closeMarkerTitle,
  fitPopoutsToMonitors,
  mirrorRootAttributes,
  popoutOnScreen,
  wrapPopoutClose,
  type ScreenRect,
} from './popouts'

const screen: ScreenRect = { left: 0, top: 0, width: 1920, height: 1080 }

describe('popoutOnScreen', () => {
  it.each([
    ['wholly on the monitor', { left: 100, top: 100, width: 400, height: 300 }, true],
    ['overlapping 50 px across, 400 px wide', { left: 1870, top: 100, width: 400, height: 300 }, false],
    ['overlapping exactly 80 px across', { left: 1840, top: 100, width: 400, height: 300 }, true],
    ['60 px wide, wholly on it', { left: 10, top: 10, width: 60, height: 60 }, true],
    ['above the monitor, 40 px down onto it', { left: 100, top: -260, width: 400, height: 300 }, false],
    ['on a monitor that is gone', { left: 3000, top: 100, width: 400, height: 300 }, false],
  ])('%s', (_, rect, on) => {
    expect(popoutOnScreen(rect, screen)).toBe(on)
  })
})

const offScreen = { left: 5000, top: 200, width: 500, height: 400 }
const leaf = (id: string, views: string[], activeView = views[0], visible = true) => ({
  type: 'leaf',
  data: { id, views, activeView },
  visible,
})
function layout(popoutGroups: unknown[], activeGroup = '1') {
  return {
    grid: { root: { type: 'branch', data: [leaf('1', ['persons'], 'persons', false), leaf('2', ['card', 'sources'])] } },
    panels: {},
    activeGroup,
    popoutGroups,
  }
}

describe('fitPopoutsToMonitors', () => {
  it('folds a pop-out on a monitor that is gone back into the group it came from, showing its panel', () => {
    const stored = layout([{ data: { id: '3', views: ['tree', 'timeline'], activeView: 'timeline' }, gridReferenceGroup: '2', position: offScreen }], '3')
    const fitted = fitPopoutsToMonitors(stored, [screen])
    expect(fitted.popoutGroups).toBeUndefined()
    expect(fitted.grid.root.data[1]).toEqual(leaf('2', ['card', 'sources', 'tree', 'timeline'], 'timeline'))
    expect(fitted.activeGroup).toBe('2')
    expect(stored.popoutGroups).toHaveLength(1)
  })

  it('joins the first visible group when the group it came from is gone, without doubling a panel', () => {
    const stored = layout([{ data: { id: '3', views: ['card', 'map'], activeView: '' }, gridReferenceGroup: '9', position: offScreen }])
    const fitted = fitPopoutsToMonitors(stored, [screen])
    expect(fitted.grid.root.data[1]).toEqual(leaf('2', ['card', 'sources', 'map'], 'card'))
    expect(fitted.activeGroup).toBe('1')
  })

  it('takes every group of a pop-out that holds a grid of its own', () => {
    const grid = { root: { type: 'branch', data: [leaf('4', ['history']), leaf('5', ['diff'])] } }
    const fitted = fitPopoutsToMonitors(layout([{ grid, gridReferenceGroup: '1', position: offScreen }]), [screen])
    expect(fitted.grid.root.data[0]).toEqual(leaf('1', ['persons', 'history', 'diff'], 'history'))
  })

  it('keeps pop-outs on screen, without a position, or when no monitor is known', () => {
    const kept = [
      { data: { id: '3', views: ['tree'] }, gridReferenceGroup: '2', position: { left: 10, top: 10, width: 400, height: 300 } },
      { data: { id: '4', views: ['map'] }, gridReferenceGroup: '2' },
    ]
    expect(fitPopoutsToMonitors(layout(kept), [screen]).popoutGroups).toEqual(kept)
    const away = layout([{ data: { id: '3', views: ['tree'] }, position: offScreen }])
    expect(fitPopoutsToMonitors(away, [])).toBe(away)
  })

  it('drops a pop-out without panels', () => {
    const fitted = fitPopoutsToMonitors(layout([{ data: { id: '3', views: [] }, position: offScreen }]), [screen])
    expect(fitted.popoutGroups).toBeUndefined()
    expect(fitted.grid.root.data[1]!.data.views).toEqual(['card', 'sources'])
  })
})

describe('the look of a pop-out', () => {
  it('copies class, style, lang and data attributes of the main root and removes those the main root lost', () => {
    const main = document.createElement('html')
    main.setAttribute('class', 'dark')
    main.setAttribute('style', '--acc: #123456')
    main.setAttribute('lang', 'en')
    main.setAttribute('data-theme', 'dark')
    main.setAttribute('id', 'not-copied')
    const popout = document.createElement('html')
    popout.setAttribute('data-density', 'compact')
    popout.setAttribute('dir', 'ltr')
    mirrorRootAttributes(main, popout)
    expect(Object.fromEntries([...popout.attributes].map((a) => [a.name, a.value]))).toEqual({
      class: 'dark',
      style: '--acc: #123456',
      lang: 'en',
      'data-theme': 'dark',
      dir: 'ltr',
    })
  })

  it('marks the window with the close title before every close, also when the title cannot be set', () => {
    const close = vi.fn()
    const popout = { document: { title: 'Verdalin' }, close } as unknown as Window
    wrapPopoutClose(popout)
    wrapPopoutClose(popout)
    popout.close()
    expect(popout.document.title).toBe(closeMarkerTitle)
    expect(close).toHaveBeenCalledTimes(1)

    const goneClose = vi.fn()
    const gone = {
      get document(): Document {
        throw new Error('closing')
      },
      close: goneClose,
    } as unknown as Window
    wrapPopoutClose(gone)
    gone.close()
    expect(goneClose).toHaveBeenCalledTimes(1)
  })
})
