// Uses of a room by rooms whose subsystem does not need it. Each entry names the
// importing room (`*`: every room), the module it imports (ending in `/`: a folder) and
// the use it serves.
export const frontendServices = [
  {
    from: '*',
    module: 'i18n/',
    use: 'interface texts: every screen speaks through the message catalogue and its language',
  },
  // person editing
  {
    from: 'managers',
    module: 'editing/components/PlacePicker',
    use: 'the place picker: the place manager chooses a parent place and the place to merge into, the institution manager an institution\'s place',
  },
  {
    from: 'managers',
    module: 'editing/components/TextLinks',
    use: 'the link list: the source list opens a source\'s address and the addresses in its note',
  },
  {
    from: 'managers',
    module: 'editing/stores/selection',
    use: 'the current-person selection: the source list opens a person who cites the source',
  },
  {
    from: 'versions',
    module: 'editing/stores/selection',
    use: 'the current-person selection: the diff view opens a changed person',
  },
  {
    from: 'versions',
    module: 'editing/components/PersonPicker',
    use: 'the person picker: the history panel narrows the history to the changes of one person',
  },
  // files and media
  {
    from: 'editing',
    module: 'media/components/MediaThumb',
    use: 'thumbnails: the person card shows the portrait and the media tab its media files',
  },
  {
    from: 'editing',
    module: 'media/stores/media',
    use: 'the media store: the media tab attaches pasted and chosen files and opens the media viewer',
  },
  {
    from: 'editing',
    module: 'media/linkPreview',
    use: 'link previews: the web links list fetches a link\'s title, description and image',
  },
  {
    from: 'search',
    module: 'files/fileBytes',
    use: 'reading and writing files: the rule settings and the thesaurus go to and come from a file the user picks',
  },
  // charts and tree views
  {
    from: 'ai',
    module: 'charts/timeline/buildTimeline',
    use: 'the life timeline: the life story tells the dated events of a person\'s life',
  },
  {
    from: 'ai',
    module: 'charts/timeline/historicalEvents',
    use: 'the historical events: the life story sets a life against the events of its years and regions',
  },
]
