/** The name key of a place, shared by the gazetteer file and the front end's matching. */
export function placeKey(text: string): string
