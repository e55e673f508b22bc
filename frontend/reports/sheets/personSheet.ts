// The person sheet: one person with all facts, the parents, each partner with the
// children of that couple, and the children of no recorded partner last.
import { loadFamilyGraph } from '@/charts/queries/loadFamilyGraph'
import { assembleReport, overviewDocument, type NumberedPerson } from '../document/assembleReport'
import { entryBlock } from '../document/entryBlock'
import { nameOrUnknown, shownName } from '../document/personText'
import { heading, paragraph, type ReportBlock, type ReportDocument } from '../document/reportDocument'
import { requirePerson } from '../catalogue/reportHelpers'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { personReportView } from '../view/personReportView'
import type { ReportPerson } from '../view/reportPerson'
import { childrenOfCouple, parentsOfChildren } from './childParents'
import { relationLines } from './relationLines'

export async function personSheetReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const title = inLocale(settings, 'Persoonskaart', 'Person sheet')
  const subjectId = requirePerson(context)
  const graph = await loadFamilyGraph(context.db, subjectId, { up: 1, down: 1, spouses: true })
  const parents = graph.parents.get(subjectId) ?? [null, null]
  const children = graph.children.get(subjectId) ?? []
  const partners = graph.spouses.get(subjectId) ?? []
  const view = await personReportView(context.db, [subjectId, ...parents.filter((id): id is string => id !== null), ...partners, ...children], settings, context.now)
  const subject = view.persons.get(subjectId)
  if (!subject) throw new Error('person not found')
  if (subject.hidden === 'omit') {
    return overviewDocument(context, view, 'personSheet', title, [paragraph(inLocale(settings, 'Deze persoon is verborgen door het privacyfilter.', 'This person is hidden by the privacy filter.'))])
  }

  const blocks: ReportBlock[] = [entryBlock(context, subject, '', { withFacts: true })]
  const numbered: NumberedPerson[] = [{ person: subject, number: '' }]
  const addEntry = (person: ReportPerson, number: string, lines: string[] = []) => {
    blocks.push(entryBlock(context, person, number, { withFacts: false, lines }))
    numbered.push({ person, number: '' })
  }
  const showChildren = (ids: readonly string[]) => {
    const shown = ids.map((id) => view.persons.get(id)).filter((child): child is ReportPerson => child !== undefined && child.hidden !== 'omit')
    if (shown.length === 0) return
    blocks.push(heading(3, inLocale(settings, 'Kinderen', 'Children')))
    shown.forEach((child, index) => addEntry(child, String(index + 1)))
  }

  if (subject.hidden === 'none') {
    if (parents.some((id) => id !== null)) {
      blocks.push(heading(2, inLocale(settings, 'Ouders', 'Parents')))
      for (const id of parents) {
        const parent = id === null ? undefined : view.persons.get(id)
        if (parent && parent.hidden !== 'omit') addEntry(parent, '')
      }
    }
    const childParents = await parentsOfChildren(context.db, children)
    const placed = new Set<string>()
    for (const relation of subject.partners) {
      const partner = relation.partnerId === null ? undefined : view.persons.get(relation.partnerId)
      blocks.push(heading(2, `Partner: ${nameOrUnknown(settings, partner)}`))
      if (partner && partner.hidden !== 'omit') addEntry(partner, '', relationLines(settings, relation))
      if (relation.partnerId === null) continue
      const couple = childrenOfCouple(children, childParents, relation.partnerId).filter((id) => !placed.has(id))
      for (const id of couple) placed.add(id)
      showChildren(couple)
    }
    showChildren(children.filter((id) => !placed.has(id)))
  }
  return assembleReport(context, view, 'personSheet', title, shownName(settings, subject), blocks, numbered)
}
