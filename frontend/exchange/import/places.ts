// Place texts become a chain of places, widest first; equal texts share places.

import { placeTypeOfWord, type GedcomNode } from '../gedcom'
import type { ImportContext } from './importContext'
import { firstChild } from './nodeValues'

const COORDINATE = /^([NSEW])?\s*(-?\d+(?:\.\d+)?)$/i

function readCoordinate(node: GedcomNode | undefined): number | null {
  const match = node ? COORDINATE.exec(node.value.trim()) : null
  if (!match) return null
  const number = Number(match[2])
  const letter = match[1]?.toUpperCase()
  return letter === 'S' || letter === 'W' ? -number : number
}

function readMap(context: ImportContext, placeId: string | null, map: GedcomNode): void {
  const latitudeNode = firstChild(map, 'LATI')
  const longitudeNode = firstChild(map, 'LONG')
  for (const read of [map, latitudeNode, longitudeNode]) if (read) context.consume(read)
  const place = placeId ? context.placeRows.get(placeId) : undefined
  if (!place) return
  const latitude = readCoordinate(latitudeNode)
  const longitude = readCoordinate(longitudeNode)
  if (latitude !== null && (place.latitude ?? null) === null) place.latitude = latitude
  if (longitude !== null && (place.longitude ?? null) === null) place.longitude = longitude
  if ((place.latitude ?? null) !== null && (place.longitude ?? null) !== null && (place.geo_source ?? null) === null) {
    place.geo_source = 'gedcom'
  }
}

function placeParts(text: string): string[] {
  return text
    .split(',')
    .map((part) => part.trim())
    .filter((part) => part !== '')
}

/**
 * A FORM under PLAC names the kind of each part, narrowest first. Read only when it
 * names as many parts as the text has, each by a word the tree has a type for; a
 * place keeps the first type it is given.
 */
function readForm(context: ImportContext, placeId: string | null, text: string, form: GedcomNode): void {
  const words = form.value.split(',')
  const types = words.map(placeTypeOfWord)
  if (words.length !== placeParts(text).length || types.includes(undefined)) return
  context.consume(form)
  let place = placeId ? context.placeRows.get(placeId) : undefined
  for (const type of types) {
    if (!place) break
    if ((place.type ?? null) === null) place.type = type ?? null
    place = place.parent_id ? context.placeRows.get(place.parent_id as string) : undefined
  }
}

/** The place of a PLAC line, with the coordinates of its MAP and the kinds its FORM names. */
export function placeOfLine(context: ImportContext, line: GedcomNode): string | null {
  const placeId = placeFromText(context, line.value, firstChild(line, 'MAP'))
  const form = firstChild(line, 'FORM')
  if (form) readForm(context, placeId, line.value, form)
  return placeId
}

export function placeFromText(context: ImportContext, text: string, map?: GedcomNode): string | null {
  let placeId = context.placeByText.get(text)
  if (placeId === undefined) {
    placeId = placeChain(context, text)
    context.placeByText.set(text, placeId)
  }
  if (map) readMap(context, placeId, map)
  return placeId
}

/** Equal texts, and equal parts under the same wider place, give the same place. */
function placeChain(context: ImportContext, text: string): string | null {
  const parts = placeParts(text)
  let parentId: string | null = null
  for (let i = parts.length - 1; i >= 0; i--) {
    const key = `${parentId ?? ''}\u0000${parts[i].toLowerCase()}`
    let id = context.placeIds.get(key)
    if (id === undefined) {
      id = context.newId()
      const row = { id, name: parts[i], parent_id: parentId, type: null }
      context.rows.add('places', row)
      context.placeIds.set(key, id)
      context.placeRows.set(id, row)
    }
    parentId = id
  }
  return parentId
}
