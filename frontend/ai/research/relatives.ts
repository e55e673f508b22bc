// The close relatives of a person with the word for each: partners, parents, children
// and siblings. One step from the person only, so loops in the data cannot matter.
import type { RelationWord } from './candidate'
import type { ResearchModel } from './researchModel'

const bySex = (model: ResearchModel, id: string, male: RelationWord, female: RelationWord, other: RelationWord): RelationWord => {
  const sex = model.persons.get(id)?.sex
  return sex === 'M' ? male : sex === 'F' ? female : other
}

/** In map order: partners, parents, children, then siblings not already named. */
export function relativesOf(model: ResearchModel, personId: string): Map<string, RelationWord> {
  const relatives = new Map<string, RelationWord>()
  for (const relationship of model.relationshipsOf.get(personId) ?? []) {
    const other = relationship.p1 === personId ? relationship.p2 : relationship.p1
    if (other && other !== personId) relatives.set(other, bySex(model, other, 'husband', 'wife', 'partner'))
  }
  const parents = model.parentsOf.get(personId) ?? []
  for (const parent of parents) relatives.set(parent, bySex(model, parent, 'father', 'mother', 'parent'))
  for (const child of model.childrenOf.get(personId) ?? []) relatives.set(child, bySex(model, child, 'son', 'daughter', 'child'))
  for (const parent of parents) {
    for (const sibling of model.childrenOf.get(parent) ?? []) {
      if (sibling !== personId && !relatives.has(sibling)) relatives.set(sibling, bySex(model, sibling, 'brother', 'sister', 'sibling'))
    }
  }
  relatives.delete(personId)
  return relatives
}
