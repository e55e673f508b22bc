import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    undoBulk:
      '“{label}” kan niet stap voor stap ongedaan worden gemaakt. De veiligheidskopie van vóór de import staat in de map backups van de stamboom.',
  },
  en: {
    undoBulk: '“{label}” cannot be undone step by step. The safety copy from before the import is in the tree’s backups folder.',
  },
  fy: {
    undoBulk:
      '“{label}” kin net stap foar stap ûngedien makke wurde. De feilichheidskopy fan foar de ymport stiet yn de map backups fan de stambeam.',
  },
})
