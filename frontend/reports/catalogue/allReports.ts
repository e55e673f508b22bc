// Loading it fills the catalogue in its order: the reports and overviews, the life story last.
import './catalogue'
import '../lifeStory/lifeStoryReport'

export { listReports } from './reportRegistry'
