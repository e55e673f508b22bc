import { describe, expect, it } from 'vitest'
import type { DetectedCandidate, ResearchDetector } from '../candidate'
import { coupleFit } from '../coupleFit'
import { relativesOf } from '../relatives'
import { researchModelOf } from '../researchModel'
import { researchRows, type ResearchRowsBuilder } from '../testing/researchRows'
import { detectorRuns } from '.'

const now = new Date('2026-12-17T00:00:00Z')
const run = (detector: ResearchDetector, tree: ResearchRowsBuilder): DetectedCandidate[] => detectorRuns[detector](researchModelOf(tree.rows, now))
const summary = (candidates: DetectedCandidate[]) => candidates.map((candidate) => [candidate.key, candidate.score])

/** Jan Visser (1800–1870) and Grietje Bakker (1805–1880), married 1825; son Klaas 1830. */
const family = () =>
  researchRows()
    .person('jan', { sex: 'M', given: 'Jan', surname: 'Visser', born: 1800, died: 1870 })
    .person('griet', { sex: 'F', given: 'Grietje', surname: 'Bakker', born: 1805, died: 1880 })
    .couple('r1', 'jan', 'griet', 1825)
    .person('klaas', { sex: 'M', given: 'Klaas', surname: 'Visser', born: 1830 })
    .child('klaas', ['jan', 'griet'], 'r1')

describe('witnessRelative', () => {
  const baptism = () => family().fact('klaas', 'BAPM', 1830, { id: 'bapm' })
  it.each([
    ['a witness linked to the father without relation', baptism().participant('w1', 'bapm', { personId: 'jan' }), [['witnessRelative|w1|jan', 80]]],
    ['the same witness with a relation text', baptism().participant('w1', 'bapm', { personId: 'jan', relation: 'vader' }), []],
    ['a witness named like the mother', baptism().participant('w1', 'bapm', { name: '  grietje   BAKKER ' }), [['witnessRelative|w1|griet', 70]]],
    ['a witness named like nobody of the family', baptism().participant('w1', 'bapm', { name: 'Pieter Smit' }), []],
    ['a linked witness who is no relative', baptism().person('smit', { given: 'Pieter' }).participant('w1', 'bapm', { personId: 'smit' }), []],
    ['a witness of a fact that is gone', family().participant('w1', 'gone', { personId: 'jan' }), []],
  ])('%s', (_name, tree, expected) => {
    expect(summary(run('witnessRelative', tree))).toEqual(expected)
  })

  it('names the relation and what the participant held before, and works on a marriage through either partner', () => {
    const [found] = run('witnessRelative', baptism().participant('w1', 'bapm', { personId: 'jan' }))
    expect(found).toMatchObject({ subjectId: 'klaas', personIds: ['klaas', 'jan'], signals: [{ key: 'linkedRelative', params: { relation: 'father', fact: 'BAPM' } }, { key: 'factYear', params: { year: 1830 } }] })
    expect(found.action).toEqual({ type: 'linkWitness', participantId: 'w1', personId: 'jan', relation: 'father', beforePersonId: 'jan', beforeRelation: null })
    const wedding = family().person('piet', { sex: 'M', given: 'Piet', surname: 'Bakker' }).child('piet', ['griet']).fact('r1', 'MARR', 1825, { id: 'marr', ownerType: 'relationship' })
    const [atWedding] = run('witnessRelative', wedding.participant('w2', 'marr', { name: 'Piet Bakker' }))
    expect(atWedding).toMatchObject({ subjectId: 'griet', personIds: ['griet', 'piet'], action: { relation: 'son' } })
  })
})

describe('couple fit', () => {
  const fit = (childBorn: number, tree = family()) => {
    const model = researchModelOf(tree.person('x', { surname: 'Visser', born: childBorn }).rows, now)
    return coupleFit(model, model.relationships.get('r1')!, 'x', childBorn)
  }
  const youngCouple = () =>
    researchRows()
      .person('f', { sex: 'M', surname: 'Visser', born: 1800, died: 1840 })
      .person('m', { sex: 'F', surname: 'Bakker', born: 1801 })
      .couple('r1', 'f', 'm')
  it.each([
    ['father 16, mother 15', 1816, youngCouple(), true],
    ['father 71', 1871, researchRows().person('f', { sex: 'M', born: 1800 }).couple('r1', 'f', null), false],
    ['mother 51', 1852, researchRows().person('m', { sex: 'F', born: 1801 }).couple('r1', null, 'm'), false],
    ['a year after the father died', 1841, youngCouple(), true],
    ['two years after the father died', 1842, youngCouple(), false],
    ['one year before the marriage', 1824, family(), true],
    ['two years before the marriage', 1823, family(), false],
  ])('%s', (_name, year, tree, ok) => {
    expect(fit(year, tree).ok).toBe(ok)
  })

  it('scores the ages, the siblings and the place', () => {
    const tree = family().fact('r1', 'RESI', 1830, { place: 'dokkum', ownerType: 'relationship' })
    const model = researchModelOf(tree.person('x', { surname: 'Visser', born: 1835, birthPlace: 'dokkum' }).rows, now)
    expect(coupleFit(model, model.relationships.get('r1')!, 'x', 1835)).toEqual({
      ok: true,
      score: 60,
      signals: [
        { key: 'fatherAge', params: { age: 35 } },
        { key: 'motherAge', params: { age: 30 } },
        { key: 'withinSiblings', params: { from: 1830, to: 1830 } },
        { key: 'afterMarriage', params: { year: 1825 } },
        { key: 'samePlace' },
      ],
    })
  })
})

describe('looseChild', () => {
  it.each([
    ['a loose Visser born 1835 fits the Visser couple', family().person('x', { surname: 'Visser', born: 1835 }), [['looseChild|x|r1', 85]]],
    ['a loose person of another surname', family().person('x', { surname: 'Smit', born: 1835 }), []],
    ['a loose Visser born after the father died', family().person('x', { surname: 'Visser', born: 1880 }), []],
    ['a Visser who has a parent already', family().person('x', { surname: 'Visser', born: 1835 }).person('y').child('x', ['y']), []],
    ['a Visser without a birth year', family().person('x', { surname: 'Visser' }), []],
  ])('%s', (_name, tree, expected) => {
    expect(summary(run('looseChild', tree))).toEqual(expected)
  })

  it('keeps the three best couples of a person', () => {
    const tree = family().person('x', { surname: 'Visser', born: 1835 })
    for (const n of [2, 3, 4, 5]) tree.person(`v${n}`, { sex: 'M', surname: 'visser', born: 1790 + n }).couple(`r${n}`, `v${n}`, null)
    expect(run('looseChild', tree).map((candidate) => candidate.key)).toEqual(['looseChild|x|r1', 'looseChild|x|r2', 'looseChild|x|r3'])
  })
})

describe('missingParent', () => {
  it.each([
    ['a child of the father only, whose wife fits', family().person('x', { born: 1832 }).child('x', ['jan']), [['missingParent|x|r1', 100]]],
    ['a child with both parents', family(), []],
    ['a child whose one parent has no partner', researchRows().person('p').person('x').child('x', ['p']), []],
    ['a child born when the partner was 60', family().person('x', { born: 1865 }).child('x', ['jan']), []],
  ])('%s', (_name, tree, expected) => {
    expect(summary(run('missingParent', tree))).toEqual(expected)
  })

  it('gives two partners 40 each, so without a birth year neither is listed', () => {
    const tree = family().person('second', { sex: 'F' }).couple('r2', 'jan', 'second').person('x').child('x', ['jan'])
    expect(run('missingParent', tree)).toEqual([])
  })
})

describe('lifeGap', () => {
  it.each([
    ['born 1800, died 1870, nothing else', researchRows().person('p', { born: 1800, died: 1870 }), [['lifeGap|p|1818-1870', 67]]],
    ['an adult life of 32 years', researchRows().person('p', { born: 1800, died: 1850 }), []],
    ['a residence in the middle', researchRows().person('p', { born: 1800, died: 1870 }).fact('p', 'RESI', 1845), []],
    ['a child born in the middle', researchRows().person('p', { born: 1800, died: 1870 }).person('c', { born: 1845 }).child('c', ['p']), []],
    ['a gap of 100 years is capped', researchRows().person('p', { born: 1700, died: 1818 }), [['lifeGap|p|1718-1818', 90]]],
  ])('%s', (_name, tree, expected) => {
    expect(summary(run('lifeGap', tree))).toEqual(expected)
  })
})

describe('dateConflict', () => {
  it.each([
    ['a burial at 40 in 1842 of a man born 1799', researchRows().person('p', { born: 1799 }).fact('p', 'BURI', 1842, { age: '40 jaar' }), [['dateConflict|p|ageMismatch', 60]]],
    ['the same burial of a man born 1800', researchRows().person('p', { born: 1800 }).fact('p', 'BURI', 1842, { age: '40 jaar' }), []],
    ['two births with different years', researchRows().person('p', { born: 1800 }).fact('p', 'BIRT', 1803), [['dateConflict|p|twoDates', 70]]],
    ['a child born 1860 to a mother born 1807', researchRows().person('m', { sex: 'F', born: 1807 }).person('c', { born: 1860 }).child('c', ['m']), [['dateConflict|c|motherTooOld', 70]]],
    ['a child born 1860 to a father born 1807', researchRows().person('f', { sex: 'M', born: 1807 }).person('c', { born: 1860 }).child('c', ['f']), []],
    ['born after the mother died', researchRows().person('m', { sex: 'F', born: 1800, died: 1830 }).person('c', { born: 1831 }).child('c', ['m']), [['dateConflict|c|afterMotherDeath', 70]]],
    ['born a year after the father died', researchRows().person('f', { sex: 'M', born: 1800, died: 1830 }).person('c', { born: 1831 }).child('c', ['f']), []],
    ['a parent aged 12', researchRows().person('f', { sex: 'M', born: 1800 }).person('c', { born: 1812 }).child('c', ['f']), [['dateConflict|c|parentTooYoung', 70]]],
  ])('%s', (_name, tree, expected) => {
    expect(summary(run('dateConflict', tree))).toEqual(expected)
  })

  it('names the parents that gave a signal and keys the sorted signal kinds', () => {
    const tree = researchRows()
      .person('m', { sex: 'F', born: 1807 })
      .person('f', { sex: 'M', born: 1805 })
      .person('c', { born: 1860 })
      .fact('c', 'BIRT', 1862)
      .child('c', ['f', 'm'])
    const [found] = run('dateConflict', tree)
    expect(found).toMatchObject({ key: 'dateConflict|c|motherTooOld,twoDates', personIds: ['c', 'm'] })
  })
})

describe('relatives', () => {
  it('names partners, parents, children and siblings, even where the data loops', () => {
    const tree = family()
      .person('ann', { sex: 'F', born: 1832 })
      .child('ann', ['jan', 'griet'], 'r1')
      // Imported nonsense: Klaas is also his own father's parent.
      .child('jan', ['klaas'])
    const model = researchModelOf(tree.rows, now)
    // A later step names a person again: Jan, father and child of Klaas, ends as son.
    expect(Object.fromEntries(relativesOf(model, 'klaas'))).toEqual({ jan: 'son', griet: 'mother', ann: 'sister' })
    expect(Object.fromEntries(relativesOf(model, 'jan'))).toEqual({ griet: 'wife', klaas: 'son', ann: 'daughter' })
  })
})
