// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import type { RouteFlows } from '../migration/routes'
import type { MigrationTracks } from '../migration/tracks'
import MapLinesDetail from './MapLinesDetail.vue'
import MapLinesUnplaced from './MapLinesUnplaced.vue'

const tracks: MigrationTracks = {
  tracks: [],
  legCount: 6000,
  undated: [
    { factId: 'f1', type: 'BIRT', personId: 'p1', placeName: 'Dokkum', personName: 'Jan Visser' },
    { factId: 'f2', type: 'DEAT', personId: 'p2', placeName: 'Sneek', shielded: true },
  ],
  missing: [{ id: 'pl9', name: 'Ergens', total: 3 }],
  firstYear: 1800,
  lastYear: 1900,
}
const flows = (shown: number, total: number): RouteFlows => ({
  kind: 'flows',
  flowCount: total,
  legs: 6000,
  flows: Array.from({ length: shown }, (_, i) => ({ fromId: `a${i}`, toId: `b${i}`, from: 'A', to: 'B', coords: [], persons: 1, km: 1, firstYear: 1850 })),
})

describe('the lines beside the map', () => {
  it('lists the facts without a year and the places without coordinates, and a slider step leaves those lists alone', async () => {
    const wrapper = mount(MapLinesDetail, { props: { tracks, routes: flows(2, 5), loading: false, shown: null }, global: { plugins: [i18n] } })
    expect(wrapper.text()).toContain('Alleen de 2 grootste van 5 stromen staan op de kaart.')
    const rows = wrapper.findAll('button').map((button) => button.text())
    expect(rows).toEqual([expect.stringContaining('Jan Visser'), expect.stringContaining('Afgeschermde persoon'), 'Ergens3'])
    const lists = wrapper.findComponent(MapLinesUnplaced)
    const drawn = lists.vm.$.subTree
    await wrapper.setProps({ routes: flows(3, 7) })
    expect(wrapper.text()).toContain('Alleen de 3 grootste van 7 stromen staan op de kaart.')
    expect(lists.vm.$.subTree).toBe(drawn)
    await wrapper.findAll('button')[0].trigger('click')
    await wrapper.findAll('button')[2].trigger('click')
    expect([wrapper.emitted('openPerson'), wrapper.emitted('lookUp')]).toEqual([[['p1']], [['pl9']]])
  })
})
