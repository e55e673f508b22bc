/**
 * The value a lookup table holds under `key` itself, or undefined. A plain `table[key]`
 * would also answer what every object inherits (`constructor`, `__proto__`, `toString`),
 * so a key from outside, such as a value a hub sent, could pass for a known one.
 */
export function ownValue<T>(table: Readonly<Record<string, T>>, key: string): T | undefined {
  return Object.hasOwn(table, key) ? table[key] : undefined
}
