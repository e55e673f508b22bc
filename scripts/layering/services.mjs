// Uses of a room by rooms whose subsystem does not need it. Each entry names the
// importing room (`*`: every room), the module it imports (ending in `/`: a folder) and
// the use it serves.
export const frontendServices = [
  {
    from: '*',
    module: 'i18n/',
    use: 'interface texts: every screen speaks through the message catalogue and its language',
  },
  {
    from: 'tree',
    module: 'versions/CommandBus',
    use: 'the command bus: the tree store binds a new one to every tree it opens and runs the commands of the interface on it',
  },
  {
    from: 'tree',
    module: 'versions/errors',
    use: 'the refused write: the tree store shows the reason of a WriteBlockedError as a notice',
  },
  {
    from: 'tree',
    module: 'versions/activeBranch',
    use: 'the active branch: the tree store reads which branch an opened tree is on',
  },
  {
    from: 'tree',
    module: 'versions/snapshots',
    use: 'the snapshot on opening: the tree store takes one when the tree changed after its newest snapshot',
  },
  {
    from: 'versions',
    module: 'hub/hubMeta',
    use: "the hub keys of the tree's meta: the command bus writes the device id into every change row and asks whether the tree is linked",
  },
  {
    from: 'versions',
    module: 'hub/syncColumns',
    use: 'the sync columns of a new change row: who made it, on which hub state, and whether it waits to be sent',
  },
  {
    from: 'exchange',
    module: 'hub/hubMeta',
    use: 'the hub link state: an import into a linked tree is refused, and a copy notes whether the tree is shared with the user',
  },
  {
    from: 'hub',
    module: 'search/searchIndexStatements',
    use: "the full-text index: a batch that pulls a shared branch's commands or takes refused ones back rebuilds it",
  },
  {
    from: 'hub',
    module: 'records/persons/queries/personSummaries',
    use: 'display names: the share window names the person a share starts from, the review panel the person a clashing field belongs to',
  },
  {
    from: 'hub',
    module: 'records/groups/queries/listGroups',
    use: "the tree's groups: a share may cover one group",
  },
  {
    from: 'hub',
    module: 'editing/components/PersonPicker',
    use: 'the person picker: a share of descendants or ancestors starts from a person the owner picks',
  },
  {
    from: 'hub',
    module: 'records/media/commands/hashMedia',
    use: 'the media hash command: the media sync records the hash of a file that had none',
  },
  {
    from: 'hub',
    module: 'records/persons/commands/',
    use: 'parked intents: a change another client parked on the hub runs, for review, as the command of the same edit here (names and person fields)',
  },
  {
    from: 'hub',
    module: 'records/facts/',
    use: 'parked intents: a change another client parked on the hub runs, for review, as the command of the same edit here (facts, and which fact types belong to relationships)',
  },
  {
    from: 'hub',
    module: 'records/family/commands/',
    use: 'parked intents: a change another client parked on the hub runs, for review, as the command of the same edit here (new relatives and children)',
  },
  {
    from: 'hub',
    module: 'records/relationships/',
    use: 'parked intents: a change another client parked on the hub runs, for review, as the command of the same edit here (parents, partners and relationships)',
  },
  {
    from: 'hub',
    module: 'records/notes/commands/',
    use: 'parked intents: a change another client parked on the hub runs, for review, as the command of the same edit here (notes)',
  },
  {
    from: 'hub',
    module: 'records/media/commands/',
    use: 'parked intents: a change another client parked on the hub runs, for review, as the command of the same edit here (media files and their links)',
  },
  {
    from: 'hub',
    module: 'records/sources/commands/',
    use: 'parked intents: a change another client parked on the hub runs, for review, as the command of the same edit here (sources and citations)',
  },
  {
    from: 'hub',
    module: 'records/todos/commands/',
    use: 'parked intents: a change another client parked on the hub runs, for review, as the command of the same edit here (todos)',
  },
  {
    from: 'hub',
    module: 'records/places/commands/',
    use: 'parked intents: a change another client parked on the hub runs, for review, as the command of the same edit here (places named by an intent)',
  },
  {
    from: 'hub',
    module: 'files/fileBytes',
    use: "wipe orders: the user's own unsent changes are written to a file beside the shared tree before it is removed",
  },
  {
    from: 'hub',
    module: 'records/dates/',
    use: 'parked intents: the dates an intent sends as text are read, and checked, as the date editors read them',
  },
  {
    from: 'media',
    module: 'records/media/commands',
    use: 'the media record commands: the media store adds and links the files it takes in, the media list deletes a record, a link preview records its image',
  },
  {
    from: 'media',
    module: 'records/media/queries',
    use: 'the media records as the front end lists them: the media list shows them, the media store finds a file the tree holds already by its hash',
  },
  {
    from: 'media',
    module: 'records/links/commands',
    use: 'the link refresh: a fetched link preview writes its title, description, image and status into the link',
  },
  {
    from: 'media',
    module: 'hub/stores/sync',
    use: 'the media transfer of a linked tree: the media list and thumbnails mark a missing file, fetch it from the hub and show it once it arrived',
  },
  {
    from: 'charts',
    module: 'search/issues/stores/issues',
    use: 'the check findings: chart cards are marked by the findings of their persons',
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
    from: 'maps',
    module: 'editing/stores/selection',
    use: 'the current-person selection: the map shows the current person\'s events and opens a clicked person',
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
  {
    from: 'maps',
    module: 'files/fileBytes',
    use: 'writing files: the map is saved as a picture or a web page to a file the user picks',
  },
  {
    from: 'maps',
    module: 'diagnostics/logBridge',
    use: 'the application log: the vector map logs why it fell back to the SVG map or dropped the online street map',
  },
  {
    from: 'charts',
    module: 'editing/components/PersonPicker',
    use: 'the person picker: the kinship panel picks the two persons it relates',
  },
  {
    from: 'reports',
    module: 'editing/components/PersonPicker',
    use: "the report window's subject and ancestor: found by name as the person card finds them",
  },
  {
    from: 'reports',
    module: 'media/mediaFiles',
    use: "the report window's photos: the preview loads a portrait from the tree's media folder by its address",
  },
  {
    from: 'charts',
    module: 'media/mediaFiles',
    use: 'media addresses: chart cards show the persons\' portraits',
  },
  {
    from: 'charts',
    module: 'media/squareCrop',
    use: 'square crops: the decorative tree\'s portraits are the picture\'s square, made small enough to go into the saved drawing',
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
  // AI features
  {
    from: 'reports',
    module: 'ai/story/storyText',
    use: 'the stored form of a life story: the life story report reads the text the story feature wrote and turns its references into footnotes',
  },
  {
    from: 'reports',
    module: 'exchange/files/fileCommands',
    use: 'the file commands: a publication is written with write_files (batches of small files), write_file and copy_file into a folder that folder_is_empty has found new or empty',
  },
  {
    from: 'diagnostics',
    module: 'tree/stores/tree',
    use: 'the open tree for a feedback report: the types of the commands run in it, and the copy of the tree sent only when the user asks',
  },
]
