// A relationship's facts as the sheets write them: "label: fact text".
import { factText } from '../document/personText'
import type { ReportSettings } from '../settings/reportSettings'
import type { ReportPartner } from '../view/reportPerson'

export function relationLines(settings: ReportSettings, relation: ReportPartner): string[] {
  return relation.facts.map((fact) => `${fact.label}: ${factText(settings, fact)}`.trim())
}
