// The year of a stored date part worked out inside SQLite, so that a read can reduce
// facts to years before they cross the channel. Gives what `yearOfDatePart` gives.

/**
 * An SQL expression for the whole number at the start of the column: an optional
 * minus sign and four digits, else three, else NULL. `column` is fixed SQL text.
 */
export function datePartYearSql(column: string): string {
  return `CASE
    WHEN ${column} GLOB '[0-9][0-9][0-9][0-9]*' THEN CAST(substr(${column}, 1, 4) AS INTEGER)
    WHEN ${column} GLOB '[0-9][0-9][0-9]*' THEN CAST(substr(${column}, 1, 3) AS INTEGER)
    WHEN ${column} GLOB '-[0-9][0-9][0-9][0-9]*' THEN -CAST(substr(${column}, 2, 4) AS INTEGER)
    WHEN ${column} GLOB '-[0-9][0-9][0-9]*' THEN -CAST(substr(${column}, 2, 3) AS INTEGER)
  END`
}

/**
 * An SQL condition true exactly where `datePartYearSql(column)` gives a year; unlike
 * that expression, it can stand in a lookup's WHERE without a derived table.
 */
export function datePartHasYearSql(column: string): string {
  return `(${column} GLOB '[0-9][0-9][0-9]*' OR ${column} GLOB '-[0-9][0-9][0-9]*')`
}
