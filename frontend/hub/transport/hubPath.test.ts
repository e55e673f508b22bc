import { describe, expect, it } from 'vitest'
import { hubPath } from './hubPath'

describe('a hub path', () => {
  it.each([
    ['tree-1', '/v1/trees/tree-1/push'],
    ['a/b', '/v1/trees/a%2Fb/push'],
    ['x?y=1#z', '/v1/trees/x%3Fy%3D1%23z/push'],
    ['..', '/v1/trees/%2E%2E/push'],
    ['.', '/v1/trees/%2E/push'],
    ['a..b', '/v1/trees/a..b/push'],
    ['één boom', '/v1/trees/%C3%A9%C3%A9n%20boom/push'],
  ])('keeps %j in one segment', (tree, path) => {
    expect(hubPath`/v1/trees/${tree}/push`).toBe(path)
  })

  it('encodes every value and keeps the text between them', () => {
    expect(hubPath`/v1/trees/${'t/1'}/branches/${'b?2'}/pull`).toBe('/v1/trees/t%2F1/branches/b%3F2/pull')
    expect(hubPath`/v1/trees`).toBe('/v1/trees')
  })
})
