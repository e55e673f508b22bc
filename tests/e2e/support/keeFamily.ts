// Kee de Jonge of Middelburg, Zeeland (1930–1960), her husband, their daughter and her
// father: a life under the Zeeland flood and the delta works, for the timeline's flows.
import { couple, datedFact, parentLink, sexOf } from './datedRows'
import { person, place, type Statement } from './treeData'

export const keeFamily: Statement[] = [
  ...person('kee', 'Kee', 'de Jonge'),
  ...person('dad', 'Adriaan', 'de Jonge'),
  ...person('wim', 'Willem', 'Kodde'),
  ...person('jo', 'Johanna', 'Kodde'),
  sexOf('kee', 'F'),
  place('zl', 'Zeeland'),
  place('mb', 'Middelburg', 'zl'),
  datedFact('b', 'person', 'kee', 'BIRT', '1930-04-12', { placeId: 'mb' }),
  datedFact('d', 'person', 'kee', 'DEAT', '1960-11-02'),
  datedFact('m', 'relationship', 'r1', 'MARR', '1952-05-17'),
  datedFact('jb', 'person', 'jo', 'BIRT', '1954-08-09'),
  datedFact('dd', 'person', 'dad', 'DEAT', '1944-01-30'),
  couple('r1', 'wim', 'kee'),
  parentLink('jo', 'kee'),
  parentLink('kee', 'dad'),
]
