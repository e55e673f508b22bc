import { describe, expect, it } from 'vitest'
import { pointerId } from './nodeValues'

describe('pointerId', () => {
  it.each([
    ['@I1@', 'I1'],
    ['  @I1@ \t', 'I1'],
    ['@VOID@', 'VOID'],
    ['@x@\n', 'x'],
    ['@I 1@', null],
    ['@I\u00a01@', null],
    ['@I\u20281@', null],
    ['@I@1@', null],
    ['@@', null],
    ['@@@', null],
    ['@', null],
    ['@I1', null],
    ['I1@', null],
    ['', null],
    ['tekst @I1@', null],
  ])('reads %j as %j', (value, expected) => {
    expect(pointerId(value)).toBe(expected)
  })
})
