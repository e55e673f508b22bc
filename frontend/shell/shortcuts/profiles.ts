// The two built-in sets of key bindings, each in its own binding order.

export interface ShortcutProfile {
  name: string
  bindings: ReadonlyMap<string, string>
}

export const defaultProfileId = 'aldfaer'

export const shortcutProfiles: Readonly<Record<string, ShortcutProfile>> = {
  aldfaer: {
    name: 'Aldfaer',
    bindings: new Map([
      ['person.new', 'Ctrl+N'],
      ['file.open', 'Ctrl+O'],
      ['file.save', 'Ctrl+S'],
      ['reports.print', 'Ctrl+P'],
      ['search.focus', 'Ctrl+F'],
      ['edit.undo', 'Ctrl+Z'],
      ['edit.redo', 'Ctrl+Y'],
      ['edit.selectAll', 'Ctrl+A'],
      ['edit.copy', 'Ctrl+C'],
      ['edit.paste', 'Ctrl+V'],
      ['edit.cut', 'Ctrl+X'],
      ['help.window', 'F9'],
      ['nav.back', 'Alt+Left'],
      ['nav.forward', 'Alt+Right'],
      ['nav.reference', 'Home'],
      ['file.newTree', 'Ctrl+Shift+N'],
      ['app.quit', 'Ctrl+Q'],
      ['edit.redoAlt', 'Ctrl+Shift+Z'],
      ['history.snapshot', 'Ctrl+Shift+S'],
      ['view.zoomIn', 'Ctrl+='],
      ['view.zoomOut', 'Ctrl+-'],
      ['view.zoomReset', 'Ctrl+0'],
      ['help.feedback', 'Ctrl+Shift+F'],
      ['layout.invoeren', 'Ctrl+Alt+1'],
      ['layout.onderzoeken', 'Ctrl+Alt+2'],
      ['layout.presenteren', 'Ctrl+Alt+3'],
      ['window.map', 'Ctrl+Shift+M'],
      ['window.settings', 'Ctrl+,'],
    ]),
  },
  modern: {
    name: 'Modern',
    bindings: new Map([
      ['person.new', 'Ctrl+N'],
      ['file.newTree', 'Ctrl+Shift+N'],
      ['file.open', 'Ctrl+O'],
      ['file.save', 'Ctrl+S'],
      ['palette.open', 'Ctrl+K'],
      ['search.focus', 'Ctrl+F'],
      ['edit.undo', 'Ctrl+Z'],
      ['edit.redo', 'Ctrl+Shift+Z'],
      ['edit.redoAlt', 'Ctrl+Y'],
      ['history.snapshot', 'Ctrl+Shift+S'],
      ['reports.print', 'Ctrl+P'],
      ['nav.back', 'Alt+Left'],
      ['nav.forward', 'Alt+Right'],
      ['nav.reference', 'Home'],
      ['app.quit', 'Ctrl+Q'],
      ['view.zoomIn', 'Ctrl+='],
      ['view.zoomOut', 'Ctrl+-'],
      ['view.zoomReset', 'Ctrl+0'],
      ['help.feedback', 'Ctrl+Shift+F'],
      ['layout.invoeren', 'Ctrl+Alt+1'],
      ['layout.onderzoeken', 'Ctrl+Alt+2'],
      ['layout.presenteren', 'Ctrl+Alt+3'],
      ['window.map', 'Ctrl+Shift+M'],
      ['window.settings', 'Ctrl+,'],
    ]),
  },
}
