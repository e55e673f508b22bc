// Names that denote a country or a province, so that the context of a place name
// ("Leiden, Zuid-Holland") can be compared with a candidate's country and regions.

const aliasesByCode: ReadonlyArray<readonly [string, readonly string[]]> = [
  ['nl', ['nederland', 'netherlands', 'the netherlands', 'holland', 'pays bas', 'niederlande', 'nl']],
  ['be', ['belgie', 'belgium', 'belgique', 'belgien', 'be']],
  ['de', ['duitsland', 'germany', 'deutschland', 'allemagne', 'de']],
  ['fr', ['frankrijk', 'france', 'frankreich', 'fr']],
  ['lu', ['luxemburg', 'luxembourg', 'lu']],
  ['gb', ['engeland', 'england', 'groot brittannie', 'united kingdom', 'great britain', 'uk', 'gb']],
  ['us', ['verenigde staten', 'united states', 'usa', 'us', 'amerika', 'america']],
  ['ca', ['canada', 'ca']],
  ['au', ['australie', 'australia', 'au']],
  ['nz', ['nieuw zeeland', 'new zealand', 'nz']],
  ['za', ['zuid afrika', 'south africa', 'za']],
  ['id', ['indonesie', 'indonesia', 'nederlands indie', 'id']],
  ['sr', ['suriname', 'sr']],
  ['nl-gr', ['groningen']],
  ['nl-fr', ['friesland', 'fryslan', 'frl']],
  ['nl-dr', ['drenthe']],
  ['nl-ov', ['overijssel', 'ov']],
  ['nl-fl', ['flevoland']],
  ['nl-ge', ['gelderland', 'gld']],
  ['nl-ut', ['utrecht']],
  ['nl-nh', ['noord holland', 'north holland', 'nh']],
  ['nl-zh', ['zuid holland', 'south holland', 'zh']],
  ['nl-ze', ['zeeland']],
  ['nl-nb', ['noord brabant', 'north brabant', 'nb']],
  ['nl-li', ['limburg']],
  ['be-van', ['antwerpen', 'provincie antwerpen', 'anvers', 'antwerp']],
  ['be-vli', ['limburg', 'provincie limburg', 'belgisch limburg']],
  ['be-vov', ['oost vlaanderen', 'provincie oost vlaanderen', 'east flanders', 'flandre orientale']],
  ['be-vwv', ['west vlaanderen', 'provincie west vlaanderen', 'west flanders', 'flandre occidentale']],
  ['be-vbr', ['vlaams brabant', 'provincie vlaams brabant', 'flemish brabant', 'brabant flamand']],
  ['be-wbr', ['waals brabant', 'province du brabant wallon', 'brabant wallon', 'walloon brabant']],
  ['be-wht', ['henegouwen', 'province du hainaut', 'hainaut']],
  ['be-wlg', ['luik', 'province de liege', 'liege']],
  ['be-wlx', ['luxemburg', 'luxembourg', 'province du luxembourg', 'belgisch luxemburg']],
  ['be-wna', ['namen', 'province de namur', 'namur']],
  ['be-bru', ['brussels hoofdstedelijk gewest', 'brussels capital', 'bruxelles capitale', 'brussels gewest']],
  ['be-vlg', ['vlaanderen', 'flanders', 'vlaams gewest', 'flandre']],
  ['be-wal', ['wallonie', 'wallonia', 'waals gewest']],
]

const codesByAlias = new Map<string, string[]>()
for (const [code, aliases] of aliasesByCode) {
  for (const alias of aliases) {
    const codes = codesByAlias.get(alias) ?? []
    codes.push(code)
    codesByAlias.set(alias, codes)
  }
}

/** The codes a normalized name denotes ("limburg" → nl-li and be-vli), or the name itself. */
export function regionCodes(alias: string): string[] {
  return codesByAlias.get(alias) ?? [alias]
}

export function isRegionAlias(alias: string): boolean {
  return codesByAlias.has(alias)
}
