// What a feature adds to the frame, declared in its room's `contributions.ts`: the
// composition hands each room's declaration to `installContributions` once at start.
import type { Component } from 'vue'
import type { Action } from '../actions/action'
import { contributedActions } from '../actions/actionOrder'
import { contributedPaletteSearches, type PaletteSearch } from '../palette/paletteSearches'
import { settingsPages, type SettingsPage } from '../settings/settingsSections'
import { panelEntry, panelViews, type PanelView } from '../workspace/panelRegistry'
import { ContributionError } from './orderedRegistry'
import { provideFileAccess, type FileAccess } from './fileAccess'
import { frameDialogs, frameBanners } from './frameParts'
import { provideFramePersons, type FramePersons } from './framePersons'
import { addFrameStart } from './frameStarts'
import { provideFrameState, type FrameState } from './frameState'
import { provideRecentTrees, type RecentTrees } from './recentTrees'
import { provideSaving, type Saving } from './saving'
import { provideVersionState, type VersionState } from './versionState'
import { fillSlot, type SlotTypes } from './slots'

export interface FeatureContributions {
  /** Views of the panels the room owns, by panel id. */
  panels?: Readonly<Record<string, PanelView>>
  /** Actions by id; each id must stand in the action order. */
  actions?: readonly Action[]
  /** Pages of the settings window, by page id. */
  settingsPages?: Readonly<Record<string, SettingsPage>>
  /** Dialogs mounted once in the frame, by dialog id. */
  dialogs?: Readonly<Record<string, Component>>
  /** Bars shown above the workspace, by banner id. */
  banners?: Readonly<Record<string, Component>>
  /** Entries for slots that other features host. */
  slots?: { readonly [Name in keyof SlotTypes]?: readonly SlotTypes[Name][] }
  /** Answers to what the frame asks of the open tree. */
  frameState?: FrameState
  /** The recent trees and opening one of them. */
  recentTrees?: RecentTrees
  /** The save state and waiting for the writes. */
  saving?: Saving
  /** What the menu and the bars show of the tree's history. */
  versionState?: VersionState
  /** What the frame asks of the persons. */
  persons?: FramePersons
  /** Whole files of the user's folders. */
  fileAccess?: FileAccess
  /** The command palette's searches of the tree, each of one of its kinds. */
  paletteSearches?: readonly PaletteSearch[]
  /** Started with the frame: what must work from the moment a tree opens, whatever panels are shown. */
  startWithFrame?: () => void
}

/** Types a room's declaration; the identity, for the editor's checks. */
export function defineContributions(contributions: FeatureContributions): FeatureContributions {
  return contributions
}

export function installContributions(room: string, contributions: FeatureContributions): void {
  for (const [id, view] of Object.entries(contributions.panels ?? {})) {
    const owner = panelEntry(id)?.owner
    if (owner !== undefined && owner !== room) throw new ContributionError(`${room} contributes the panel "${id}", which ${owner} owns`)
    panelViews.contribute(id, view, room)
  }
  for (const action of contributions.actions ?? []) contributedActions.contribute(action.id, action, room)
  for (const [id, page] of Object.entries(contributions.settingsPages ?? {})) settingsPages.contribute(id, page, room)
  for (const [id, dialog] of Object.entries(contributions.dialogs ?? {})) frameDialogs.contribute(id, dialog, room)
  for (const [id, banner] of Object.entries(contributions.banners ?? {})) frameBanners.contribute(id, banner, room)
  for (const [name, entries] of Object.entries(contributions.slots ?? {})) {
    fillSlot(name as keyof SlotTypes, entries as never[], room)
  }
  for (const search of contributions.paletteSearches ?? []) contributedPaletteSearches.contribute(search.kind, search, room)
  if (contributions.frameState) provideFrameState(contributions.frameState, room)
  if (contributions.recentTrees) provideRecentTrees(contributions.recentTrees, room)
  if (contributions.saving) provideSaving(contributions.saving, room)
  if (contributions.versionState) provideVersionState(contributions.versionState, room)
  if (contributions.persons) provideFramePersons(contributions.persons, room)
  if (contributions.fileAccess) provideFileAccess(contributions.fileAccess, room)
  if (contributions.startWithFrame) addFrameStart(contributions.startWithFrame)
}
