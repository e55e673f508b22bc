// The text form of a transcript: a Dutch header naming the model and the day, then one
// line per line of the scan, an uncertain one marked at its end.
import { monthWord } from '@/records/dates'
import { findAiModel } from '../core/models'

export const transcriptNoteField = 'ai:transcript'
export const transcriptHeaderPrefix = 'Transcriptie door '
export const uncertainMark = '[?]'

export interface TranscriptLine {
  text: string
  uncertain: boolean
}

/** The year a date column starts with (1850-03-02 gives 1850), or null. */
export function yearOfDate(value: unknown): number | null {
  if (typeof value !== 'string') return null
  const match = /^-?\d{3,}/.exec(value)
  return match ? Number(match[0]) : null
}

export function canTranscribe(mediaType: string | null | undefined): boolean {
  return typeof mediaType === 'string' && mediaType.startsWith('image/')
}

function withoutMark(text: string): { text: string; marked: boolean } {
  const trimmed = text.trimEnd()
  if (!trimmed.endsWith(uncertainMark)) return { text: trimmed, marked: false }
  return { text: trimmed.slice(0, -uncertainMark.length).trimEnd(), marked: true }
}

function withoutBlankEnds(lines: TranscriptLine[]): TranscriptLine[] {
  let start = 0
  let end = lines.length
  while (start < end && lines[start].text.trim() === '') start++
  while (end > start && lines[end - 1].text.trim() === '') end--
  return lines.slice(start, end)
}

/** Null unless every line of the answer is an object with a text. */
export function transcriptLinesFromAnswer(value: unknown): TranscriptLine[] | null {
  const lines = (value as { lines?: unknown } | null)?.lines
  if (!Array.isArray(lines)) return null
  const read: TranscriptLine[] = []
  for (const item of lines) {
    if (typeof item !== 'object' || item === null || typeof (item as { text?: unknown }).text !== 'string') return null
    const { text, uncertain } = item as { text: string; uncertain?: unknown }
    // A model that wraps a long line must not split one entry into two.
    const clean = withoutMark(text.replace(/\s*\n\s*/g, ' '))
    read.push({ text: clean.text, uncertain: uncertain === true || clean.marked })
  }
  return withoutBlankEnds(read)
}

/** "14 december 2026", in UTC. */
function dutchDay(date: Date): string {
  return `${date.getUTCDate()} ${monthWord(date.getUTCMonth() + 1, 'nl', true).toLowerCase()} ${date.getUTCFullYear()}`
}

export function formatTranscript(lines: readonly TranscriptLine[], run: { model: string; date: Date }): string {
  const label = findAiModel(run.model)?.label ?? run.model
  const header = `${transcriptHeaderPrefix}${label} op ${dutchDay(run.date)}; hulpmiddel, geen bron. Onzekere regels eindigen op ${uncertainMark}.`
  return [header, '', ...lines.map((line) => (line.uncertain ? `${line.text} ${uncertainMark}` : line.text))].join('\n')
}

export function parseTranscript(text: string): { header: string | null; lines: TranscriptLine[] } {
  const rows = text.replace(/\r\n?/g, '\n').split('\n')
  let header: string | null = null
  if (rows[0]?.startsWith(transcriptHeaderPrefix)) {
    header = rows.shift()!
    if (rows.length > 0 && rows[0].trim() === '') rows.shift()
  }
  return {
    header,
    lines: rows.map((row) => {
      const read = withoutMark(row)
      return { text: read.text, uncertain: read.marked }
    }),
  }
}
