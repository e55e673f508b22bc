import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    open: 'Kies in kalender',
    day: 'Dag',
    month: 'Maand',
    year: 'Jaar',
    prev: 'Vorige maand',
    next: 'Volgende maand',
    hint: 'Dag of maand mag leeg blijven.',
    apply: 'Overnemen',
  },
  en: {
    open: 'Choose in calendar',
    day: 'Day',
    month: 'Month',
    year: 'Year',
    prev: 'Previous month',
    next: 'Next month',
    hint: 'Day or month may stay empty.',
    apply: 'Apply',
  },
  fy: {
    open: 'Kies yn kalinder',
    day: 'Dei',
    month: 'Moanne',
    year: 'Jier',
    prev: 'Foarige moanne',
    next: 'Folgjende moanne',
    hint: 'Dei of moanne mei leech bliuwe.',
    apply: 'Oernimme',
  },
})
