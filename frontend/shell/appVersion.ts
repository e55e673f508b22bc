/** The program's version, as the status row shows it and snapshots record it. */
export const appVersion = '0.19.0'
