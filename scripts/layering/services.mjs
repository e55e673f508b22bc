// Uses of a room by rooms whose subsystem does not need it. Each entry names the
// importing room (`*`: every room), the module it imports (ending in `/`: a folder) and
// the use it serves.
export const frontendServices = [
  {
    from: '*',
    module: 'i18n/',
    use: 'interface texts: every screen speaks through the message catalogue and its language',
  },
]
