// Counts as each language writes them: the number in its own style and the noun in the
// singular for one and the plural for any other count.
import { describe, expect, it } from 'vitest'
import { formatCount } from '@/shell/lib/countFormat'
import { i18n } from './index'
import type { SupportedLanguage } from './languages'

const { t } = i18n.global

describe('counted texts', () => {
  it.each<[SupportedLanguage, string, string, string, string]>([
    ['nl', 'version.changes', '0 wijzigingen', '1 wijziging', '2 wijzigingen'],
    ['en', 'version.changes', '0 changes', '1 change', '2 changes'],
    ['fy', 'version.changes', '0 wizigingen', '1 wiziging', '2 wizigingen'],
    ['nl', 'version.fieldCount', '0 velden', '1 veld', '2 velden'],
    ['en', 'version.fieldCount', '0 fields', '1 field', '2 fields'],
    ['fy', 'version.fieldCount', '0 fjilden', '1 fjild', '2 fjilden'],
    ['nl', 'version.lines', '0 verschillen', '1 verschil', '2 verschillen'],
    ['en', 'version.lines', '0 differences', '1 difference', '2 differences'],
    ['fy', 'version.lines', '0 ferskillen', '1 ferskil', '2 ferskillen'],
    ['nl', 'status.persons', '0 personen', '1 persoon', '2 personen'],
    ['en', 'status.persons', '0 people', '1 person', '2 people'],
    ['fy', 'status.persons', '0 persoanen', '1 persoan', '2 persoanen'],
    ['nl', 'duplicates.summary', '0 mogelijke dubbelen', '1 mogelijke dubbele', '2 mogelijke dubbelen'],
    ['en', 'duplicates.summary', '0 possible duplicates', '1 possible duplicate', '2 possible duplicates'],
    ['fy', 'duplicates.summary', '0 mooglike dûbelen', '1 mooglike dûbele', '2 mooglike dûbelen'],
    ['nl', 'groups.privacyDone', 'Privacy van 0 personen gewijzigd', 'Privacy van 1 persoon gewijzigd', 'Privacy van 2 personen gewijzigd'],
    ['en', 'gedcom.exported', '0 persons exported', '1 person exported', '2 persons exported'],
    ['fy', 'gedcom.copy.previewFamilies', '0 gesinnen geane mei.', '1 gesin giet mei.', '2 gesinnen geane mei.'],
    ['nl', 'validation.summary.error', '0 fouten', '1 fout', '2 fouten'],
    ['en', 'validation.summary.info', '0 notes', '1 note', '2 notes'],
    ['fy', 'validation.summary.warning', '0 warskôgingen', '1 warskôging', '2 warskôgingen'],
    ['nl', 'story.flagged', '0 zinnen zonder onderbouwing', '1 zin zonder onderbouwing', '2 zinnen zonder onderbouwing'],
    ['en', 'facts.sourceCount', '0 sources', '1 source', '2 sources'],
    ['nl', 'gedcom.warnings', '0 waarschuwingen', '1 waarschuwing', '2 waarschuwingen'],
    ['fy', 'settings.conflicts', '0 dûbele fluchtoetsen', '1 dûbele fluchtoets', '2 dûbele fluchtoetsen'],
  ])('in %s, %s reads %j, %j and %j for 0, 1 and 2', (language, key, zero, one, two) => {
    expect([0, 1, 2].map((n) => t(key, n, { locale: language }))).toEqual([zero, one, two])
  })

  it.each<[SupportedLanguage, string, string]>([
    ['nl', '4.683 personen', '1.000.000 personen'],
    ['en', '4,683 people', '1,000,000 people'],
    ['fy', '4.683 persoanen', '1.000.000 persoanen'],
  ])('in %s, large counts are grouped in the language\'s style: %s', (language, thousands, million) => {
    const text = (n: number) => t('status.persons', { n: formatCount(n, language) }, { locale: language, plural: n })
    expect([text(4683), text(1_000_000)]).toEqual([thousands, million])
  })

  it('a language the platform cannot format falls back to the Dutch style', () => {
    expect(formatCount(4683, 'xx-unknown')).toBe('4.683')
  })
})
