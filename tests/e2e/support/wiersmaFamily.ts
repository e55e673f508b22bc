// Jan and Aaltje, their son Pieter, and his daughter Sytske, who has no birth date and so
// counts as living: the small family the report and publishing flows work on.
import { couple, datedFact } from './datedRows'
import { parentLink, sexedPerson, type Statement } from './treeData'

const born = (id: string, year: number) => datedFact(`${id}-b`, 'person', id, 'BIRT', `${year}-05-01`)

export const wiersmaFamily: Statement[] = [
  ...sexedPerson('jan', 'Jan', 'Wiersma', 'M'),
  born('jan', 1850),
  ...sexedPerson('aaltje', 'Aaltje', 'de Vries', 'F'),
  born('aaltje', 1852),
  ...sexedPerson('pieter', 'Pieter', 'Wiersma', 'M'),
  born('pieter', 1880),
  ...sexedPerson('sytske', 'Sytske', 'Wiersma', 'F'),
  couple('r1', 'jan', 'aaltje'),
  parentLink('pieter', 'jan'),
  parentLink('pieter', 'aaltje'),
  parentLink('sytske', 'pieter'),
]
