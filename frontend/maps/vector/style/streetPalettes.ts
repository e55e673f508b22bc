// The colours of the street-level layers (map packs and online tiles). They are fixed rather
// than the theme's, because streets need more shades than the theme has.
export interface StreetPalette {
  land: string
  water: string
  green: string
  urban: string
  building: string
  road: string
  major: string
  casing: string
  rail: string
  boundary: string
}

export const streetPalettes: Readonly<Record<'light' | 'dark', Readonly<StreetPalette>>> = {
  light: {
    land: '#f2f0eb',
    water: '#a9c8e2',
    green: '#d5e5cc',
    urban: '#e7e3dc',
    building: '#dcd6cc',
    road: '#ffffff',
    major: '#f5d48e',
    casing: '#c9c3b8',
    rail: '#aca69c',
    boundary: 'rgba(70,60,50,0.45)',
  },
  dark: {
    land: '#202327',
    water: '#1b3550',
    green: '#22352a',
    urban: '#2a2d32',
    building: '#34373d',
    road: '#4b5059',
    major: '#6e6a5c',
    casing: '#15171a',
    rail: '#5a5e65',
    boundary: 'rgba(255,255,255,0.4)',
  },
}
