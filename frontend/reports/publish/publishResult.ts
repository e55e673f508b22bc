// What a publication hands to the publish panel to write into the folder the user chose.

export interface PublishFile {
  /** Relative to the chosen folder, "/" separated. */
  path: string
  content: string
}

export interface PublishMedia {
  /** A media file name of the tree. */
  fileName: string
  /** Relative to the chosen folder, "/" separated. */
  path: string
}

export interface PublishResult {
  files: PublishFile[]
  media: PublishMedia[]
  /** Persons the privacy filter hid or reduced. */
  hidden: number
}
