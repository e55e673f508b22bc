#pragma once
#include <expected>
#include <string>

#include "sqlite_handles.hpp"

namespace verdalin::db {

/// The name of the full-text function `best_bm25(table, n)`: FTS5's own bm25 score of the
/// row, except for a row that n rows scored before it already beat; such a row gets a score
/// no better than theirs without its size being read. Ordering a query by it with LIMIT n
/// gives the rows and order of ORDER BY rank LIMIT n, as long as the query scores each
/// row once, in the order its sorter takes them, and scores no row it then leaves out.
/// `best_bm25(table, n, 'name')`, with the table's own name, reads the sizes of the rows
/// from the table's size records directly, which is quicker than FTS5's way and gives the
/// same sizes; a name whose records disagree with FTS5's at the first row is not used.
/// `best_bm25(table, n, 'name', key)` takes the rows of each phrase that `best_bm25_counts`
/// handed under the key, from any connection, instead of counting them; it waits a moment for
/// them to come, and counts the phrases none were handed for.
inline constexpr const char* kBestBm25Function = "best_bm25";

/// `best_bm25_kept(table, n, 'name', key)`: as best_bm25 with a key, for the queries of one
/// search ranked in parts side by side: NULL for a row that cannot be among the first n of
/// all of them, counting the rows each has kept so far; the query leaves those rows out
/// (WHERE best_bm25_kept(…) IS NOT NULL, after every other condition) and orders the rest by
/// it. A row asked for again at once gets the same answer.
/// `best_bm25_kept(table, n, 'name', key, column, 'text', …)` also answers NULL for a row
/// whose column (counted from 0) holds none of the texts, compared as text, and does not count
/// it as kept. It reads that column only for a row its least score does not rule out, before
/// the row's size, and from the table's stored content directly, which is quicker than the
/// query's own condition on the column, read through FTS5 for every row.
inline constexpr const char* kBestBm25KeptFunction = "best_bm25_kept";

/// `best_bm25_counts(key, rows of phrase 1, rows of phrase 2, …)`: hands those counts to the
/// queries ranked with that key (NULL: a phrase they count themselves); answers how many.
inline constexpr const char* kHandCountsFunction = "best_bm25_counts";

/// `best_bm25_count_share(key, shares, rows of phrase 1 in a stretch, …)`: hands one of `shares`
/// counts of stretches of the table, counted side by side; the queries ranked with that key
/// take their sum once every share is in (a phrase NULL in any share: they count it themselves).
/// Shares that do not add up (another number of shares or phrases, one too many) hand nothing
/// for any phrase. Answers how many counts the share holds.
inline constexpr const char* kHandCountShareFunction = "best_bm25_count_share";

/// Adds `best_bm25` and `best_bm25_kept` to the connection's FTS5, and `best_bm25_counts` and
/// `best_bm25_count_share` to the connection.
std::expected<void, std::string> addBestBm25(sqlite3* connection);

}  // namespace verdalin::db
