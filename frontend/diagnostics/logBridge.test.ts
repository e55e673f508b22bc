import { describe, expect, it } from 'vitest'
import { callerLocation } from './logBridge'

describe('callerLocation', () => {
  it.each([
    [
      'a named caller in the web view form',
      'Error\n    at callerLocation (app.js:1:1)\n    at logError (app.js:2:2)\n    at saveTree (http://x/app.js:10:20)',
      'saveTree@http://x/app.js:10:20',
    ],
    ['an anonymous caller', 'Error\n at a (f:1:1)\n at b (f:2:2)\n at http://x/app.js:3:4', '<anonymous>@http://x/app.js:3:4'],
    ['a stack too short', 'Error\n at a (f:1:1)', null],
    [
      'the other form, native frames left out',
      'callerLocation@http://x/app.js:1:1\nforEach@[native code]\nlogWarn@http://x/app.js:2:2\ndrawMap@http://x/app.js:5:6\n',
      'drawMap@http://x/app.js:5:6',
    ],
    ['the other form without a third frame', 'a@f:1:1\nb@f:2:2', null],
  ])('%s', (_name, stack, location) => {
    expect(callerLocation(stack)).toBe(location)
  })
})
