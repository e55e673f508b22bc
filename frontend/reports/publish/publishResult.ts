/** What the publishing generators hand the publish panel: texts to write and media to copy, paths relative to the chosen folder. */
export interface PublishResult {
  files: { path: string; content: string }[]
  media: { fileName: string; path: string }[]
  hidden: number
}
