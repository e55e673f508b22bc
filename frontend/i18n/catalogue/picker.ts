import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { person: 'Zoek een persoon…', useText: '"{name}" als tekst toevoegen' },
  en: { person: 'Find a person…', useText: 'Add "{name}" as text' },
  fy: { person: 'Sykje in persoan…', useText: '"{name}" as tekst tafoegje' },
})
