import { describe, expect, it } from 'vitest'
import { panelRegistry, panelTitleKey, registryEntry } from './panelRegistry'

describe('the panel registry', () => {
  it('holds the 33 panels the open-panel event may open, not the three only the builders place', () => {
    expect(Object.keys(panelRegistry)).toHaveLength(33)
    for (const id of ['persons', 'card', 'family', 'constructor', '__proto__', 'toString']) expect(registryEntry(id)).toBeUndefined()
    expect(registryEntry('settings')?.component).toBe('settingsWindow')
  })

  it.each([
    ['persons', 'persons.title'],
    ['card', 'tabs.card'],
    ['family', 'family.title'],
    ['issues', 'validation.tabTitle'],
    ['sources', 'tabs.sources'],
    ['unknown', undefined],
    ['constructor', undefined],
  ])('titles %s by %s', (id, key) => {
    expect(panelTitleKey(id)).toBe(key)
  })

})
