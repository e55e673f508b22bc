// A stored story as report paragraphs: its register references become footnotes that
// hold the legend's text, or the bare reference where the legend lacks it.
import { readStoryText } from '@/ai/story/storyText'
import { paragraph, type ParagraphBlock } from '../document/reportDocument'
import type { FootnoteRegistry } from '../view/footnoteRegistry'

export function storyBlocks(text: string, footnotes: FootnoteRegistry): { blocks: ParagraphBlock[]; header: string | null } {
  const story = readStoryText(text)
  const blocks = story.paragraphs.map((read) => {
    const parts = read.segments.map((segment) => {
      if (segment.kind !== 'refs') return segment.text
      return `[${segment.refs.map((ref) => footnotes.cite(story.legend.get(ref) ?? ref)).join(', ')}]`
    })
    return paragraph(parts.join('').trim())
  })
  return { blocks, header: story.header }
}
