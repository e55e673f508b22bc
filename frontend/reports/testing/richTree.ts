// A family of six generations around Pieter de Vries (S): his ancestors up to a
// great-grandfather, two partners and a child of his alone, grandchildren and a great-
// grandchild, living descendants, and a branch whose names are hostile to HTML and to
// right-to-left rendering.
import { TreeScene } from './treeScene'

export const hostileGiven = '<script>alert("x")</script>'
export const hostileSurname = `O'Brien "../../etc" \u202Eevil`
export const livingHostileGiven = `Levend <b>"'`

/** What no report may show of the living persons G2, GG1 and G4 but (with display "name") their names. */
export const livingDetails = ['1961', '1966', '1993', 'Geboorteakte levend', 'Woont in Leeuwarden', 'anna.jpg']

/** Their names, in the forms reports write them. */
export const livingNames = ['Anna Levend', 'Levend, Anna', 'Jan Nu', 'Nu, Jan', 'Levend &lt;b&gt;', 'Levend <b>']

export function richTree(): TreeScene {
  return (
    new TreeScene()
      .place('fr', 'Friesland')
      .place('sneek', 'Sneek', 'fr')
      .place('lwd', 'Leeuwarden', 'fr')
      .person('FFF', { sex: 'M', given: 'Sjoerd', prefix: 'de', surname: 'Vries', born: 1790, died: 1850 })
      .person('FFM', { sex: 'F', given: 'Wytske', surname: 'Hoekstra', born: 1792, died: 1860 })
      .couple('r-fff', 'FFF', 'FFM', { married: 1815 })
      .person('FF', { sex: 'M', given: 'Hendrik', prefix: 'de', surname: 'Vries', born: 1820, bornIn: 'sneek', died: 1890 })
      .person('FM', { sex: 'F', given: 'Aaltje', surname: 'Bakker', born: 1822, died: 1895 })
      .child('FF', ['FFF', 'FFM'])
      .couple('r-ff', 'FF', 'FM', { married: '1845-05-01', place: 'sneek' })
      .cite('r-ff-m', 'DTB Sneek', '12')
      .witness('r-ff-m', { personId: 'FFF' })
      .person('MF', { sex: 'M', given: 'Douwe', surname: 'Smit', born: 1825, died: 1880 })
      .person('MM', { sex: 'F', given: 'Geertje', surname: 'Visser', born: 1827, died: 1900 })
      .couple('r-mf', 'MF', 'MM', { married: 1849 })
      .person('F', { sex: 'M', given: 'Jan', prefix: 'de', surname: 'Vries', born: 1850, bornIn: 'sneek', died: 1920 })
      .person('M', { sex: 'F', given: 'Anna', surname: 'Smit', born: 1852, bornIn: 'lwd', died: 1930 })
      .child('F', ['FF', 'FM'])
      .child('M', ['MF', 'MM'])
      .couple('r-f', 'F', 'M', { married: 1875, place: 'lwd' })
      .person('S', { sex: 'M', given: 'Pieter', prefix: 'de', surname: 'Vries', born: '1880-03-12', bornIn: 'sneek', died: 1950 })
      .cite('S-b', 'Geboorteakte Sneek', '1880/44')
      .fact('S-o', 'S', 'OCCU', { description: 'smid', date: 1905 })
      .witness('S-o', { name: 'Piet Vrij' })
      .note('person', 'S', 'Smid in Sneek.')
      .note('person', 'S', 'Gegenereerd door Model op 1 januari 2026; niet geverifieerd.\n\nPieter was smid. [F1]\n\nVerwijzingen:\n[F1] Beroep, 1905. Geen bron', 'ai:story')
      .portrait('S', 'pieter.jpg')
      .person('S2', { sex: 'F', given: 'Maria', prefix: 'de', surname: 'Vries', born: 1882, died: 1960 })
      .child('S', ['F', 'M'], { order: 1 })
      .child('S2', ['F', 'M'], { order: 2 })
      .person('P1', { sex: 'F', given: 'Trijntje', surname: 'Postma', born: 1882, died: 1960 })
      .person('P2', { sex: 'F', given: 'Johanna', surname: 'Mulder', born: 1890, died: 1970 })
      .couple('r-s1', 'S', 'P1', { married: 1905, place: 'sneek', sortOrder: 0 })
      .couple('r-s2', 'S', 'P2', { type: 'cohabitation', sortOrder: 1 })
      .person('C1', { sex: 'M', given: 'Sjoerd', prefix: 'de', surname: 'Vries', born: 1906, died: 1980 })
      .person('C2', { sex: 'F', given: 'Wytske', prefix: 'de', surname: 'Vries', born: 1908, died: 1990 })
      .person('C3', { sex: 'M', given: 'Hendrik', prefix: 'de', surname: 'Vries', born: 1910, died: 1970 })
      .person('C4', { sex: 'M', given: 'Willem', prefix: 'de', surname: 'Vries', born: 1925, died: 2000 })
      .person('C5', { sex: 'F', given: 'Jantje', prefix: 'de', surname: 'Vries', born: 1930, died: 2010 })
      .child('C1', ['S', 'P1'], { order: 1 })
      .child('C2', ['S', 'P1'], { order: 2 })
      .child('C3', ['S', 'P1'], { order: 3 })
      .child('C4', ['S', 'P2'], { order: 4 })
      .child('C5', ['S'], { order: 5 })
      .person('Q1', { sex: 'F', given: 'Klaasje', surname: 'Dijkstra', born: 1910, died: 1990 })
      .couple('r-c1', 'C1', 'Q1', { married: 1932 })
      .person('G1', { sex: 'M', given: 'Douwe', prefix: 'de', surname: 'Vries', born: 1935, died: 2015 })
      .person('G2', { sex: 'F', given: 'Anna', surname: 'Levend', born: '1961-07-14', bornIn: 'lwd' })
      .cite('G2-b', 'Geboorteakte levend', '1961/1')
      .note('person', 'G2', 'Woont in Leeuwarden.')
      .portrait('G2', 'anna.jpg')
      .child('G1', ['C1', 'Q1'], { order: 1 })
      .child('G2', ['C1', 'Q1'], { order: 2 })
      .person('Q2', { sex: 'M', given: 'Cornelis', surname: 'Zijlstra', born: 1905, died: 1975 })
      .couple('r-c2', 'Q2', 'C2', { married: 1930 })
      .person('G3', { sex: 'M', given: 'Pieter', surname: 'Zijlstra', born: 1935, died: 2001 })
      .child('G3', ['Q2', 'C2'])
      .person('Q3', { sex: 'F', given: 'Maria', surname: 'Kuipers', born: 1938, died: 2020 })
      .couple('r-g1', 'G1', 'Q3', { married: 1962 })
      .person('GG1', { sex: 'M', given: 'Jan', surname: 'Nu', born: '1966-02-03' })
      .child('GG1', ['G1', 'Q3'])
      .person('H1', { sex: 'F', given: hostileGiven, surname: hostileSurname, born: 1912, bornIn: 'sneek', died: 1980 })
      .portrait('H1', '../../geheim.jpg')
      .couple('r-c3', 'C3', 'H1', { married: 1935 })
      .person('G4', { sex: 'M', given: livingHostileGiven, surname: '\u202Eevil', born: '1993-09-09' })
      .child('G4', ['C3', 'H1'])
  )
}
