import { describe, expect, it } from 'vitest'
import { releaseImage, sealPayload } from '../redaction/sealedPayload'
import { aiCostEur, estimateAiCost, estimateTextTokens } from './cost'
import type { AiRequest } from './request'

describe('estimateTextTokens', () => {
  it.each([
    ['', 0],
    ['abc', 1],
    ['abcd', 1],
    ['abcde', 2],
    ['😀😀', 1],
  ])('%j counts %i tokens: UTF-16 units divided by four, rounded up', (text, tokens) => {
    expect(estimateTextTokens(text)).toBe(tokens)
  })
})

describe('aiCostEur', () => {
  it.each([
    ['claude-sonnet-5-5', 1_000_000, 1_000_000, 16.56],
    ['claude-haiku-5-5', 1_000_000, 0, 0.92],
    ['gpt-5.4-nano', 0, 1_000_000, 1.15],
    ['gemini-3.5-flash-lite', 2000, 400, 0.001472],
    ['codex', 1_000_000, 1_000_000, 0],
    ['claude-code', 1_000_000, 1_000_000, 0],
    ['no-such-model', 5, 5, 0],
  ])('%s with %i in and %i out costs €%d', (model, input, output, euro) => {
    expect(aiCostEur(model, input, output)).toBeCloseTo(euro, 10)
  })
})

describe('estimateAiCost', () => {
  const request = (extra: Partial<AiRequest> = {}): AiRequest => ({
    system: 'x'.repeat(10),
    payload: sealPayload('y'.repeat(401)),
    maxOutputTokens: 400,
    ...extra,
  })

  it('counts system and payload text as input and the output limit as output', () => {
    expect(estimateAiCost(request(), 'claude-sonnet-5-5')).toEqual({
      model: 'claude-sonnet-5-5',
      inputTokens: 3 + 101,
      outputTokens: 400,
      costEur: ((104 * 3 + 400 * 15) / 1_000_000) * 0.92,
    })
  })

  it('adds the schema text, every image and the extra tokens to the input', () => {
    const schema = { type: 'object', properties: { a: { type: 'string' } } }
    const image = releaseImage({ mediaType: 'image/png', data: 'AAAA', width: 1000, height: 750 }, { confirmed: true })
    const estimate = estimateAiCost(request({ schema, images: [image, image] }), 'gpt-5.4', 7)
    expect(estimate.inputTokens).toBe(104 + Math.ceil(JSON.stringify(schema).length / 4) + 2 * 1000 + 7)
  })

  it('costs nothing for a model outside the catalogue, yet still counts tokens', () => {
    expect(estimateAiCost(request(), 'claude-code')).toMatchObject({ inputTokens: 104, outputTokens: 400, costEur: 0 })
  })
})
