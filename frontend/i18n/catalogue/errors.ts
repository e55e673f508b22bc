import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    generic: 'Er ging iets mis: {message}',
    tree: {
      not_a_tree: 'Dit is geen Verdalin-stamboom.',
      too_new: 'Deze stamboom is gemaakt met een nieuwere versie van Verdalin. Werk de app bij om hem te openen.',
    },
  },
  en: {
    generic: 'Something went wrong: {message}',
    tree: {
      not_a_tree: 'This is not a Verdalin tree.',
      too_new: 'This tree was made with a newer version of Verdalin. Update the app to open it.',
    },
  },
  fy: {
    generic: 'Der gie wat mis: {message}',
    tree: {
      not_a_tree: 'Dit is gjin Verdalin-stambeam.',
      too_new: 'Dizze stambeam is makke mei in nijere ferzje fan Verdalin. Fernij de app om him te iepenjen.',
    },
  },
})
