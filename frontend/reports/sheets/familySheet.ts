// The family sheet: a couple, their relationship and a table of their children.
import { loadFamilyGraph } from '@/charts/queries/loadFamilyGraph'
import { assembleReport, type NumberedPerson } from '../document/assembleReport'
import { entryBlock } from '../document/entryBlock'
import { dateText, nameOrUnknown } from '../document/personText'
import { heading, paragraph, table, type ReportBlock, type ReportDocument } from '../document/reportDocument'
import { requirePerson } from '../catalogue/reportHelpers'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { personReportView } from '../view/personReportView'
import { childrenOfCouple, parentsOfChildren } from './childParents'
import { relationLines } from './relationLines'

export async function familySheetReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const subjectId = requirePerson(context)
  const graph = await loadFamilyGraph(context.db, subjectId, { up: 0, down: 1, spouses: true })
  const first = (await personReportView(context.db, [subjectId], settings, context.now)).persons.get(subjectId)
  if (!first) throw new Error('person not found')
  const wantedId = context.params.relationshipId
  const relation = wantedId ? first.partners.find((partner) => partner.relationshipId === wantedId) : first.partners[0]
  const secondId = relation?.partnerId ?? null
  const allChildren = graph.children.get(subjectId) ?? []
  const children = secondId === null ? allChildren : childrenOfCouple(allChildren, await parentsOfChildren(context.db, allChildren), secondId)

  const view = await personReportView(context.db, [subjectId, ...(secondId ? [secondId] : []), ...children], settings, context.now)
  const subject = view.persons.get(subjectId)!
  const second = secondId === null ? undefined : view.persons.get(secondId)
  const couple = second && second.sex === 'M' && subject.sex !== 'M' ? [second, subject] : second ? [subject, second] : [subject]

  const blocks: ReportBlock[] = [heading(2, inLocale(settings, 'Echtpaar', 'Couple'))]
  const numbered: NumberedPerson[] = []
  for (const person of couple) {
    if (person.hidden === 'omit') continue
    blocks.push(entryBlock(context, person, '', { withFacts: false }))
    numbered.push({ person, number: '' })
  }
  if (relation && relation.facts.length > 0 && couple.some((person) => person.hidden === 'none')) {
    blocks.push(heading(2, inLocale(settings, 'Relatie', 'Relationship')), ...relationLines(settings, relation).map(paragraph))
  }
  if (children.length > 0) {
    const rows: string[][] = []
    children.forEach((id, index) => {
      const child = view.persons.get(id)
      if (!child || child.hidden === 'omit') return
      const shown = child.hidden === 'none'
      const born = shown ? [dateText(settings, child.birth), child.birthPlace].filter((part) => part !== '').join(' ') : ''
      rows.push([String(index + 1), nameOrUnknown(settings, child), born, shown ? dateText(settings, child.death) : ''])
      numbered.push({ person: child, number: '' })
    })
    blocks.push(heading(2, inLocale(settings, 'Kinderen', 'Children')), table(['#', inLocale(settings, 'Naam', 'Name'), inLocale(settings, 'Geboren', 'Born'), inLocale(settings, 'Overleden', 'Died')], rows))
  }
  const names = couple.map((person) => nameOrUnknown(settings, person))
  return assembleReport(context, view, 'familySheet', inLocale(settings, 'Gezinsblad', 'Family sheet'), names.join(inLocale(settings, ' en ', ' and ')), blocks, numbered)
}
