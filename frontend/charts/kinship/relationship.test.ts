import { describe, expect, it } from 'vitest'
import { ancestorDepths } from './ancestry'
import { emptyKinshipGraph, type KinshipGraph, type KinshipSex } from './kinshipGraph'
import { relationshipOn } from './relationship'

/** Persons "name:sex"; links "child<parent"; partners "one=two". */
function graphOf(persons: string[], links: string[], couples: string[] = []): KinshipGraph {
  const graph = emptyKinshipGraph()
  const add = (map: Map<string, string[]>, key: string, value: string) => map.set(key, [...(map.get(key) ?? []), value])
  for (const person of persons) {
    const [id, sex] = person.split(':')
    graph.sex.set(id, sex as KinshipSex)
  }
  for (const link of links) {
    const [child, parent] = link.split('<')
    add(graph.parents, child, parent)
    add(graph.children, parent, child)
  }
  for (const couple of couples) {
    const [one, two] = couple.split('=')
    add(graph.partners, one, two)
    add(graph.partners, two, one)
  }
  return graph
}

const family = graphOf(
  ['dad:M', 'mum:F', 'me:M', 'bro:M', 'half:M', 'other:M', 'wife:F', 'wifebro:M', 'wifedad:M', 'wifemum:F', 'stepkid:F', 'son:M', 'sonwife:F', 'step:M', 'stranger:U', 'gran:F'],
  ['me<dad', 'me<mum', 'bro<dad', 'bro<mum', 'half<mum', 'half<other', 'wifebro<wifedad', 'wife<wifedad', 'wifebro<wifemum', 'wife<wifemum', 'stepkid<wife', 'son<me', 'mum<gran'],
  ['dad=mum', 'me=wife', 'son=sonwife', 'mum=step'],
)

describe('relationshipOn', () => {
  it.each([
    ['bro', 'broer', 'brother', 2, 'blood', ['me', 'dad', 'bro']],
    ['half', 'halfbroer', 'half-brother', 2, 'blood', ['me', 'mum', 'half']],
    ['gran', 'grootmoeder', 'grandmother', 2, 'blood', ['me', 'mum', 'gran']],
    ['wife', 'echtgenote', 'wife', 0, 'partner', ['me', 'wife']],
    ['stepkid', 'stiefdochter (kind van je partner)', 'stepdaughter (child of your partner)', 2, 'in-law', ['me', 'wife', 'stepkid']],
    ['step', 'stiefvader (partner van je ouder)', 'stepfather (partner of your parent)', 2, 'in-law', ['me', 'mum', 'step']],
    ['sonwife', 'partner van je zoon (aangetrouwd)', 'partner of your son (by marriage)', 2, 'in-law', ['me', 'son', 'sonwife']],
    ['wifebro', 'broer van je partner (aangetrouwd)', 'brother of your partner (by marriage)', 3, 'in-law', ['me', 'wife', 'wifedad', 'wifebro']],
    ['me', 'dezelfde persoon', 'same person', 0, 'blood', ['me']],
    ['stranger', 'geen verwantschap gevonden', 'no relationship found', 0, 'none', []],
  ])('names %s to me: %s / %s', (b, dutch, english, degree, kind, path) => {
    expect(relationshipOn(family, 'me', b, 'nl')).toEqual({ aId: 'me', bId: b, label: dutch, degree, kind, path })
    expect(relationshipOn(family, 'me', b, 'en').label).toBe(english)
  })

  it('takes the nearer of two in-law ways', () => {
    // x is both my wife's brother (degree 3) and my daughter's husband (degree 2).
    const graph = graphOf(['a:M', 'w:F', 'x:M', 'p:M', 'c:F'], ['x<p', 'w<p', 'c<a'], ['a=w', 'x=c'])
    expect(relationshipOn(graph, 'a', 'x', 'en')).toMatchObject({ label: 'partner of your daughter (by marriage)', degree: 2 })
  })

  it('ends on parent links in a circle and on pedigree collapse', () => {
    // a and b are each other's parents, so b is k's grandmother and, nearer first, a's child; c descends from both lines of one couple.
    const circle = graphOf(['a:M', 'b:F', 'k:M'], ['a<b', 'b<a', 'k<a'])
    expect(ancestorDepths(circle, 'k')).toEqual(new Map([['k', { depth: 0 }], ['a', { depth: 1, via: 'k' }], ['b', { depth: 2, via: 'a' }]]))
    expect(relationshipOn(circle, 'k', 'b', 'en')).toMatchObject({ label: 'half-sister', path: ['k', 'a', 'b'] })
    const collapse = graphOf(['f:M', 'm:F', 's:M', 'd:F', 'c:M'], ['s<f', 's<m', 'd<f', 'd<m', 'c<s', 'c<d'])
    expect(relationshipOn(collapse, 'c', 'f', 'nl')).toMatchObject({ label: 'grootvader', degree: 2, path: ['c', 's', 'f'] })
  })
})
