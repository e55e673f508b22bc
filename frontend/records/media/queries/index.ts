export { findMediaByHash } from './findMediaByHash'
export { getMedia } from './getMedia'
export { listMedia } from './listMedia'
export type { MediaView } from './mediaView'
