import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    noReference: 'Home: nog geen referentiepersoon',
    noReferenceHint:
      'De Home-knop (het huisje in de werkbalk) gaat naar de referentiepersoon: de hoofdpersoon van je stamboom (kwartiernummer 1). De persoon die nu getoond wordt daarvoor gebruiken?',
    noReferenceHintNone:
      'De Home-knop (het huisje in de werkbalk) gaat naar de referentiepersoon: de hoofdpersoon van je stamboom (kwartiernummer 1). Open een persoon en kies "Instellen als referentiepersoon" in het menu Persoon.',
    setReference: 'Instellen',
  },
  en: {
    noReference: 'Home: no reference person yet',
    noReferenceHint:
      'The Home button (the house in the toolbar) goes to the reference person: the main person of your family tree (Kekulé number 1). Use the person shown now for that?',
    noReferenceHintNone:
      'The Home button (the house in the toolbar) goes to the reference person: the main person of your family tree (Kekulé number 1). Open a person and choose "Set as reference person" in the Person menu.',
    setReference: 'Set',
  },
  fy: {
    noReference: 'Home: noch gjin referinsjepersoan',
    noReferenceHint:
      'De Home-knop (it húske yn de arkbalke) giet nei de referinsjepersoan: de haadpersoan fan dyn stambeam (kwartiernûmer 1). De persoan dy’t no sjen litten wurdt dêrfoar brûke?',
    noReferenceHintNone:
      'De Home-knop (it húske yn de arkbalke) giet nei de referinsjepersoan: de haadpersoan fan dyn stambeam (kwartiernûmer 1). Iepenje in persoan en kies "Ynstelle as referinsjepersoan" yn it menu Persoan.',
    setReference: 'Ynstelle',
  },
})
