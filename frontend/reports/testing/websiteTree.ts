// The rich tree with what a website must handle besides: a record id that is a path, a
// portrait two persons share, a photo not marked for publishing, surnames that fold to
// one slug, a surname of no Latin letters, a couple with a living partner, and a living person's own place and address.
import { richTree } from './richTree'

export const hostileId = '../../.bashrc'

/** What no page, index entry or file name may hold of the living persons, with any display. */
export const livingWebsiteDetails = ['Dokkum', 'Geheimstraat 7', 'verborgen.jpg']

export function websiteTree() {
  return richTree()
    .place('dokkum', 'Dokkum')
    .fact('G2-r', 'G2', 'RESI', { date: 1990, place: 'dokkum', description: 'Geheimstraat 7' })
    .person(hostileId, { sex: 'M', given: 'Kwaad', surname: 'Bakker', born: 1800, died: 1870 })
    .child(hostileId, ['FFF'])
    .portrait('S2', 'pieter.jpg')
    .portrait('C1', 'verborgen.jpg', 0)
    .person('MU1', { given: 'Karl', surname: 'Müller', born: 1850, died: 1900 })
    .person('MU2', { given: 'Karla', surname: 'muller', born: 1851, died: 1901 })
    .person('PZ', { sex: 'F', given: 'Grietje', surname: 'Zand', born: 1900, died: 1990 })
    .couple('r-nu', 'GG1', 'PZ')
    .person('GR1', { given: 'Nikos', surname: 'Παπαδόπουλος', born: 1860, died: 1920 })
}
