import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    saved: 'Opgeslagen',
    saving: 'Opslaan…',
    error: 'Niet opgeslagen',
    done: 'Alles is opgeslagen in het stamboombestand.',
    failed: 'Opslaan mislukt: {message}',
    timeout: 'Opslaan duurt te lang: het schrijven is nog bezig.',
  },
  en: {
    saved: 'Saved',
    saving: 'Saving…',
    error: 'Not saved',
    done: 'Everything is saved in the tree file.',
    failed: 'Saving failed: {message}',
    timeout: 'Saving takes too long: the write is still in progress.',
  },
  fy: {
    saved: 'Bewarre',
    saving: 'Bewarje…',
    error: 'Net bewarre',
    done: 'Alles is bewarre yn it stambeambestân.',
    failed: 'Bewarjen mislearre: {message}',
    timeout: 'Bewarjen duorret te lang: it skriuwen is noch dwaande.',
  },
})
