/** A standard spelling with the spellings that stand for it. */
export type VariantGroup = readonly [canonical: string, variants: readonly string[]]
