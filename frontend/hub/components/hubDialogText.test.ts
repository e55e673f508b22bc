import { describe, expect, it } from 'vitest'
import { SyncError } from '../SyncError'
import { toSyncError } from '../transport/toSyncError'
import { hubCode, hubDialogError, isPlainHttp } from './hubDialogText'

describe('the hub dialog', () => {
  it.each([
    ['ab-12 cd', 'AB12CD'],
    ['  x7k-q9p-2mz ', 'X7KQ9P2MZ'],
    ['é-_ab', 'AB'],
    ['', ''],
  ])('sends the code %j as %j', (typed, sent) => {
    expect(hubCode(typed)).toBe(sent)
  })

  // The back end's texts as a failed sign-in or request leaves them.
  it.each([
    ['hub_credentials: the hub answered 401', 'login', 'Aanmelden mislukt: controleer je gegevens.'],
    ['hub_bad_password: the hub answered 403', 'login', 'Aanmelden mislukt: controleer je gegevens.'],
    ['hub_auth: the hub answered 401', 'login', 'Aanmelden mislukt: controleer je gegevens.'],
    ['hub_no_invite: the hub answered 404', 'redeem', 'De code klopt niet of is al gebruikt.'],
    ['hub_setup_done: the hub answered 403', 'setup', 'De code klopt niet of is al gebruikt.'],
    ['hub_invite_used: the hub answered 401', 'redeem', 'De code klopt niet of is al gebruikt.'],
    ['hub_no_account: the hub answered 404', 'login', 'Er ging iets mis: hub_no_account: the hub answered 404'],
    ['hub_server: the hub answered 500', 'login', 'Er ging iets mis: hub_server: the hub answered 500'],
    ['hub_server: no token in the answer', 'login', 'Er ging iets mis: hub_server: no token in the answer'],
    ['network: connection refused', 'login', 'De hub is niet bereikbaar.'],
    ['keychain: Cannot autolaunch D-Bus without X11 $DISPLAY', 'login', 'Je gegevens kloppen, maar deze computer kan de aanmelding niet bewaren: de sleutelbos van het besturingssysteem is niet bereikbaar. Ontgrendel hem en probeer het opnieuw.'],
    ['keychain: The name org.freedesktop.secrets was not provided by any .service files', 'redeem', 'Je gegevens kloppen, maar deze computer kan de aanmelding niet bewaren: de sleutelbos van het besturingssysteem is niet bereikbaar. Ontgrendel hem en probeer het opnieuw.'],
    ['cancelled: the address was not confirmed', null, 'Niet toegestaan: cancelled: the address was not confirmed'],
    ['a text without a kind', null, 'Er ging iets mis: a text without a kind'],
  ] as const)('shows %j on a %s step as %j', (text, kind, shown) => {
    expect(hubDialogError(toSyncError(new Error(text)), kind)).toBe(shown)
  })

  it('names a version difference, and a failure that is no hub error plainly', () => {
    expect(hubDialogError(new SyncError('version', 'hub answered 422'), null)).toBe('De versies van Verdalin en de hub verschillen.')
    expect(hubDialogError(new Error('Vul het adres van de hub in.'), null)).toBe('Er ging iets mis: Vul het adres van de hub in.')
  })

  it.each([
    ['  HTTP://hub.thuis', true],
    ['http://192.168.1.5:8080', true],
    ['https://hub.example.org', false],
    ['hub.example.org/http://', false],
  ])('warns about plain http for %j: %s', (address, warned) => {
    expect(isPlainHttp(address)).toBe(warned)
  })
})
