// The palette's persons: the first eight whose names hold every typed word, in name
// order, from one page of the person list.
import { User } from 'lucide-vue-next'
import { i18n } from '@/i18n'
import { listPersons } from '@/records/persons/queries'
import type { PaletteSearch } from '@/shell/palette/paletteSearches'
import { useSelectionStore } from '../stores/selection'
import { lifeLine } from './lifeLine'

const shownPersons = 8

export const personSearch: PaletteSearch = {
  kind: 'person',
  icon: User,
  labelKey: 'search.types.person',
  async find(db, text) {
    const persons = await listPersons(db, { filter: text, limit: shownPersons })
    return persons.map((person) => {
      const life = lifeLine(person.birth, person.death)
      const place = person.birthPlace ?? ''
      return {
        key: person.id,
        title: person.displayName || i18n.global.t('person.untitled'),
        detail: [life, place].filter(Boolean).join(' · '),
        sex: person.sex,
        preview: [life, place].filter(Boolean),
        choose: () => useSelectionStore().select(person.id),
      }
    })
  },
}
