// Named looks that set colours, type and density in one step.
import type { Theme } from '../theme/tokens'
import type { ColourMode } from '../theme/applyTheme'
import type { Density, FontChoice } from './preferences'

export interface StylePreset {
  id: string
  name: string
  description: string
  theme: Theme
  mode: ColourMode
  font: FontChoice
  fontSize: number
  listScale: number
  density: Density
  layout: string | null
  cardTemplate: string | null
  custom?: boolean
}

/** Shown through `settings.builtinPresets.<id>.name|description` where the catalogue has them. */
export const builtinPresets: readonly StylePreset[] = [
  {
    id: 'rustig',
    name: 'Rustig',
    description: 'Zachte kleuren, ruime regels, weinig afleiding.',
    theme: {
      name: 'Rustig',
      light: { acc: '#4b7a6a', accS: '#e6eeea', accInk: '#2f5448', bg: '#f7f6f3' },
      dark: { acc: '#7fb5a1', accS: '#24342e', accInk: '#a8d3c2' },
    },
    mode: 'system',
    font: 'geist',
    fontSize: 16,
    listScale: 1.1,
    density: 'comfortable',
    layout: 'invoeren',
    cardTemplate: 'compact',
  },
  {
    id: 'gedetailleerd',
    name: 'Gedetailleerd',
    description: 'Kleinere letters en compacte regels: veel tegelijk zichtbaar.',
    theme: { name: 'Gedetailleerd', light: {}, dark: {} },
    mode: 'system',
    font: 'geist',
    fontSize: 14,
    listScale: 0.9,
    density: 'compact',
    layout: 'onderzoeken',
    cardTemplate: 'research',
  },
  {
    id: 'onderzoek',
    name: 'Onderzoek',
    description: 'Bronnen en meldingen binnen handbereik, boom met onderzoekskaartjes.',
    theme: {
      name: 'Onderzoek',
      light: { acc: '#2c5f8a', accS: '#e3edf6', accInk: '#1d4569' },
      dark: { acc: '#7aa8d6', accS: '#1f2f40', accInk: '#a9c8e6' },
    },
    mode: 'system',
    font: 'geist',
    fontSize: 15,
    listScale: 1,
    density: 'normal',
    layout: 'onderzoeken',
    cardTemplate: 'research',
  },
  {
    id: 'presentatie',
    name: 'Presentatie',
    description: "Grote letters en de boom op het scherm, met foto's op de kaartjes.",
    theme: { name: 'Presentatie', light: {}, dark: {} },
    mode: 'dark',
    font: 'geist',
    fontSize: 18,
    listScale: 1.2,
    density: 'comfortable',
    layout: 'presenteren',
    cardTemplate: 'photos',
  },
  {
    id: 'toegankelijk',
    name: 'Toegankelijk',
    description: 'Hoog contrast, grote letters, ruime regels.',
    theme: {
      name: 'Toegankelijk',
      light: {
        bg: '#ffffff',
        panel: '#ffffff',
        sunk: '#f0f0f0',
        ink: '#000000',
        ink2: '#2b2b2b',
        acc: '#0b5a3f',
        accInk: '#063d2a',
      },
      dark: {
        bg: '#000000',
        panel: '#0d0d0d',
        sunk: '#1a1a1a',
        ink: '#ffffff',
        ink2: '#e0e0e0',
        acc: '#6fe0b0',
        accInk: '#b5f2d6',
      },
    },
    mode: 'light',
    font: 'system',
    fontSize: 18,
    listScale: 1.3,
    density: 'comfortable',
    layout: 'invoeren',
    cardTemplate: 'compact',
  },
]
