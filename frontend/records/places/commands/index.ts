export { createPlace, type CreatePlaceArgs } from './createPlace'
export { deletePlace, type DeletePlaceArgs } from './deletePlace'
export { mergePlaces, type MergePlacesArgs } from './mergePlaces'
export { updatePlace, type PlacePatch, type UpdatePlaceArgs } from './updatePlace'
