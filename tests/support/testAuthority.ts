// A certificate authority of the test's own and a server certificate it signed, for
// loopback stand-ins of outside hosts that the test build trusts through its authority setting.
import { execFileSync } from 'node:child_process'
import { writeFileSync } from 'node:fs'
import { join } from 'node:path'

export interface TestCertificates {
  /** The authority's certificate, for the back end to trust. */
  ca: string
  key: string
  cert: string
}

/** Writes the authority and a certificate for `host` into `folder`; answers their files. */
export function makeTestCertificates(folder: string, host: string): TestCertificates {
  const at = (name: string) => join(folder, name)
  const openssl = (...args: string[]) => execFileSync('openssl', args, { stdio: 'ignore' })
  openssl('req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-keyout', at('ca.key'), '-out', at('ca.pem'),
    '-subj', '/CN=Verdalin test authority', '-days', '1', '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign')
  openssl('req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-keyout', at('server.key'), '-out', at('server.csr'),
    '-subj', `/CN=${host}`)
  writeFileSync(at('server.ext'), `subjectAltName=DNS:${host}\n`)
  openssl('x509', '-req', '-in', at('server.csr'), '-CA', at('ca.pem'), '-CAkey', at('ca.key'), '-CAcreateserial', '-out', at('server.pem'),
    '-days', '1', '-extfile', at('server.ext'))
  return { ca: at('ca.pem'), key: at('server.key'), cert: at('server.pem') }
}
