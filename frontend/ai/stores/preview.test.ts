import { describe, expect, it } from 'vitest'
import { assistantPreview, imageDataUrl, planPreviewText, previewText, transcribeWarningKey } from './preview'

const image = { mediaType: 'image/png', data: 'iVBORw0KGgo=', width: 10, height: 10 }

describe('when an assistant question shows the preview', () => {
  it.each([
    ['a plain question goes at once', { step: 'answer', aboveLimit: false }, false, false, { show: false }],
    ['a screenshot is shown, with the offer to skip it', { step: 'answer', aboveLimit: false, images: [image] }, false, false, { show: true, warning: 'ai.assistantImageWarning', skippable: true }],
    ['a screenshot goes at once once the user skipped its preview', { step: 'answer', aboveLimit: false, images: [image] }, false, true, { show: false }],
    ['a question about the tree is always shown', { step: 'tree', aboveLimit: false }, false, true, { show: true, warning: 'ai.assistantTreeWarning', skippable: false }],
    ['via Codex every question is shown', { step: 'answer', aboveLimit: false }, true, false, { show: true, warning: 'ai.sentenceWarning', skippable: false }],
    ['a costly question is shown', { step: 'answer', aboveLimit: true, images: [image] }, false, true, { show: true, warning: 'ai.assistantImageWarning', skippable: false }],
  ])('%s', (_, question, viaCodex, skipImagePreview, expected) => {
    expect(assistantPreview(question, viaCodex, skipImagePreview)).toEqual(expected)
  })
})

describe('the preview text', () => {
  it('pretty-prints JSON with two spaces and leaves other text as it is', () => {
    expect(previewText('{"a":[1,"x"]}')).toBe('{\n  "a": [\n    1,\n    "x"\n  ]\n}')
    expect(previewText('Wie was Jan?')).toBe('Wie was Jan?')
  })

  it('shows a plan as the list of its parsed payloads', () => {
    expect(JSON.parse(planPreviewText(['{"p":1}', '[2]']))).toEqual([{ p: 1 }, [2]])
  })

  it('shows images as data URLs and picks the transcription warning', () => {
    expect(imageDataUrl(image)).toBe('data:image/png;base64,iVBORw0KGgo=')
    expect(['protected', 'young', 'scan', 'constructor', null].map(transcribeWarningKey)).toEqual([
      'transcribe.warnProtected',
      'transcribe.warnYoung',
      'transcribe.warnImage',
      'transcribe.warnImage',
      'transcribe.warnImage',
    ])
  })
})
