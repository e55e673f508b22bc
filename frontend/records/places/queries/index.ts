export { listPlaces, type PlaceView } from './listPlaces'
export { placeCityProvinceCountry, splitChain, type CityProvinceCountry } from './placeCityProvinceCountry'
export { placePaths } from './placePaths'
export { searchPlaces, type PlaceHit } from './searchPlaces'
