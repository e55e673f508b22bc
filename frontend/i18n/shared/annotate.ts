import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    label: 'Schermafbeelding annoteren',
    tool: { arrow: 'Pijl', box: 'Kader', blur: 'Vervagen', color: 'Kleur', undo: 'Ongedaan maken' },
    tip: {
      tool: {
        arrow: 'Tekent een pijl op de schermafbeelding om iets aan te wijzen.',
        box: 'Tekent een kader om een deel van de schermafbeelding.',
        blur: 'Vervaagt een deel van de schermafbeelding, bijvoorbeeld om namen te verbergen.',
      },
      color: 'Tekent vanaf nu in deze kleur; wat je al tekende houdt zijn kleur.',
      undo: 'Haalt de laatste tekening van de schermafbeelding weg.',
    },
  },
  en: {
    label: 'Annotate screenshot',
    tool: { arrow: 'Arrow', box: 'Box', blur: 'Blur', color: 'Color', undo: 'Undo' },
    tip: {
      tool: {
        arrow: 'Draws an arrow on the screenshot to point something out.',
        box: 'Draws a box around part of the screenshot.',
        blur: 'Blurs part of the screenshot, for example to hide names.',
      },
      color: 'Draws in this color from now on; what you already drew keeps its color.',
      undo: 'Removes the last drawing from the screenshot.',
    },
  },
  fy: {
    label: 'Skermôfbylding annotearje',
    tool: { arrow: 'Pylk', box: 'Kader', blur: 'Ferfage', color: 'Kleur', undo: 'Ûngedien meitsje' },
    tip: {
      tool: {
        arrow: 'Tekenet in pylk op de skermôfbylding om wat oan te wizen.',
        box: 'Tekenet in kader om in part fan de skermôfbylding.',
        blur: 'Ferfaget in part fan de skermôfbylding, bygelyks om nammen te ferbergjen.',
      },
      color: 'Tekenet fan no ôf yn dizze kleur; wat do al tekene hast, hâldt syn kleur.',
      undo: 'Hellet de lêste tekening fan de skermôfbylding wei.',
    },
  },
})
