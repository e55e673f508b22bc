import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: { empty: 'Nog geen partner of huwelijk vastgelegd. Voeg een partner toe in het gezinsvenster.' },
  en: { empty: 'No partner or marriage recorded yet. Add a partner in the family panel.' },
  fy: { empty: 'Noch gjin partner of houlik fêstlein. Foegje in partner ta yn it gesinsfinster.' },
})
