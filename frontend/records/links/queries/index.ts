export { getLinks, type LinkView } from './getLinks'
