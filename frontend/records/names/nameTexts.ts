// Interface labels of the name parts, as the catalogue namespace `name`.

import { defineNamespace } from '@/i18n/namespace'

export default defineNamespace({
  nl: {
    title: 'Titel / predicaat',
    given: 'Voornamen',
    nickname: 'Roepnaam',
    prefix: 'Voorvoegsel',
    surname: 'Achternaam',
    suffix: 'Achtervoegsel',
    patronymic: 'Patroniem',
  },
  en: {
    title: 'Title / rank',
    given: 'Given names',
    nickname: 'Called',
    prefix: 'Prefix',
    surname: 'Surname',
    suffix: 'Suffix',
    patronymic: 'Patronymic',
  },
  fy: {
    title: 'Titel / predikaat',
    given: 'Foarnammen',
    nickname: 'Roepnamme',
    prefix: 'Foarheaksel',
    surname: 'Skaainamme',
    suffix: 'Efterheaksel',
    patronymic: 'Patronym',
  },
})
