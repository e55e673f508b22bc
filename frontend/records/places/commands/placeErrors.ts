export const unknownPlace = () => new Error('unknown place')
export const blankPlaceName = () => new Error('place name must not be empty')
