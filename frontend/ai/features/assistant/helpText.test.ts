import { describe, expect, it } from 'vitest'
import { assistantActions, buildHelpText, type HelpTextSources } from './helpText'

const menus = [
  { id: 'file', items: ['file.open', 'recent', '-', 'file.close', 'app.quit', 'file.unregistered'] },
  { id: 'view', items: ['window.map', 'window.reports'] },
  { id: 'ai', items: ['window.assistant', 'window.proposals'] },
  { id: 'help', items: ['tour', 'help.about'] },
]
const t = (key: string) => `«${key}»`
const tipTexts: Record<string, string[]> = { 'tips.mapView': ['Zooms in.', 'Shows pins.'], 'tips.decorativeTree': ['Pick a style.', 'Print it.'] }
const sources = (more: Partial<HelpTextSources> = {}): HelpTextSources => ({
  t,
  tips: (namespace) => tipTexts[namespace] ?? [],
  known: (id) => id !== 'file.unregistered',
  aiActive: true,
  reportNames: ['Kwartierstaat', 'Parenteel'],
  tourParts: [],
  menus,
  ...more,
})

describe('what the assistant may offer and explain', () => {
  it('offers every registered menu item once, never quitting, closing, deleting or the submenus', () => {
    expect(assistantActions(sources()).map((action) => action.id)).toEqual([
      'file.open', 'window.map', 'window.reports', 'window.assistant', 'window.proposals', 'help.about',
    ])
    expect(assistantActions(sources())[0]).toEqual({ id: 'file.open', label: '«actions.file.open»' })
  })

  it('builds the three sections, the AI menu only while AI is active', () => {
    const tourParts = [
      { title: 'Start', steps: [{ title: 'Menu', text: 'All is here.' }] },
      { title: 'Map', steps: [{ title: 'Pins', text: 'Places.' }, { title: 'Slider', text: 'Years.' }] },
    ]
    const text = buildHelpText(sources({ tourParts }))
    expect(text).toBe([
      '# Menu bar (menu: items)',
      '- «menu.file»: «actions.file.open»',
      '- «menu.view»: «actions.window.map»; «actions.window.reports»',
      '- «menu.ai»: «actions.window.assistant»; «actions.window.proposals»',
      '- «menu.help»: «actions.help.about»',
      '',
      '# Buttons inside the views (menu > view: what a button does)',
      '- «menu.view» > «actions.window.map»: Zooms in.',
      '- «menu.view» > «actions.window.map»: Shows pins.',
      '- «menu.view» > «actions.window.reports», "«decorativeTree.title»": Pick a style. Print it.',
      '- «menu.view» > «actions.window.reports», the reports to choose from: Kwartierstaat; Parenteel',
      '',
      '# Tour',
      '## Start',
      '- Menu: All is here.',
      '',
      '## Map',
      '- Pins: Places.',
      '- Slider: Years.',
    ].join('\n'))
    const off = buildHelpText(sources({ aiActive: false }))
    expect(off).not.toContain('«menu.ai»')
    expect(off.endsWith('\n\n# Tour')).toBe(true)
  })
})
