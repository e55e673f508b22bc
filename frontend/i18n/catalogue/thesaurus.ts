import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    bad: 'Dit is geen thesaurusbestand',
    notJson: 'Dit bestand is geen JSON',
    tooBig: 'Dit thesaurusbestand is groter dan {size} MB',
    badGroup: 'Groep {n} onder "{kind}" is geen lijst van spellingen',
  },
  en: {
    bad: 'This is not a thesaurus file',
    notJson: 'This file is not JSON',
    tooBig: 'This thesaurus file is larger than {size} MB',
    badGroup: 'Group {n} under "{kind}" is not a list of spellings',
  },
  fy: {
    bad: 'Dit is gjin tesaurusbestân',
    notJson: 'Dit bestân is gjin JSON',
    tooBig: 'Dit tesaurusbestân is grutter as {size} MB',
    badGroup: 'Groep {n} ûnder "{kind}" is gjin list fan staveringen',
  },
})
