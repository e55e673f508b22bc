/*
 * Maps each command name the page can send to a mode and to a function that binds the call's
 * arguments to a backend body. kCommands lists the entries by subject; kSorted is a copy put in
 * name order while compiling, and both functions at the end serve from that copy. An entry's
 * `prepare` gives the binder a body and the specs for its parameters, and the body runs only when
 * the prepared call is invoked. Where a body's types do not fit what the page sends or expects, a
 * small adapter converts them.
 */
#include "command_table.hpp"

#include <algorithm>
#include <array>

#include "backend/ai/ai_commands.hpp"
#include "backend/ai_cli/cli_commands.hpp"
#include "backend/archive/archive_get.hpp"
#include "backend/db/backups.hpp"
#include "backend/db/query.hpp"
#include "backend/db/recent_trees.hpp"
#include "backend/db/statement.hpp"
#include "backend/db/tree_registry.hpp"
#include "backend/db/trees.hpp"
#include "backend/db/write_streams.hpp"
#include "backend/feedback/crash_file.hpp"
#include "backend/feedback/feedback_transport.hpp"
#include "backend/feedback/recent_log.hpp"
#include "backend/files/file_commands.hpp"
#include "backend/files/file_streams.hpp"
#include "backend/files/import_packages.hpp"
#include "backend/files/link_preview.hpp"
#include "backend/files/media_files.hpp"
#include "backend/finder/delete_tree.hpp"
#include "backend/finder/finder.hpp"
#include "backend/finder/finder_scan.hpp"
#include "backend/geocode/gazetteer.hpp"
#include "backend/geocode/geocode_online.hpp"
#include "backend/hub/hub_accounts.hpp"
#include "backend/hub/hub_request_command.hpp"
#include "backend/hub/hub_media_commands.hpp"
#include "backend/maps/map_download.hpp"
#include "backend/maps/map_downloads.hpp"
#include "backend/maps/map_pack_files.hpp"
#include "backend/maps/map_resources.hpp"
#include "backend/maps/migration_tracks.hpp"
#include "backend/maps/online_state.hpp"
#include "backend/online_tiles/map_online_tile.hpp"
#include "backend/updater/update_check.hpp"
#include "backend/updater/update_commands.hpp"

namespace verdalin::app {
namespace {

using platform::JsonRecord;
using platform::Json;
using Text = std::string;
using Texts = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;
// A required argument, read by its key: a call without the key is refused, as in `command
// open_tree missing required key path`.
template <class T>
using Value = platform::arg::Value<T>;
// Bodies that take whole statement batches, file lists or file contents are bound with this
// instead of Value. write_file_stream differs from them, with a SentBytes spec for its data.
template <class T>
using Moved = platform::arg::Moved<T>;
// The body gets a std::optional of T. Leaving the key out and sending null both let the command
// run, so a default belongs in the body or its adapter, as with `trimNulls`.
template <class T>
using Optional = platform::arg::Optional<T>;

// This spec and the ones after it stand for parts of the running program, not for arguments of the
// page. They count by position, so an entry must put them where the body has the matching
// parameter, as in app, trees, path for open_tree.
constexpr platform::arg::AppHandle app{};
// Bound to unpack_import and discard_import, so both work from the same temporary folder, and to
// the two ai_cli commands.
constexpr platform::arg::TempFolder temp{};
// The same db::Trees is bound to opening and closing, to the queries and write streams, and to
// delete_tree, finder_delete and migration_tracks. A new command that works on an open tree has to
// name this spec as well.
constexpr platform::arg::Shared<db::Trees> trees{"trees"};
// Goes together with `trees` in each write stream entry, with the streams first, because the
// bodies take them in that order.
constexpr platform::arg::Shared<db::WriteStreams> streams{"streams"};
// Fills the last parameter of each stream command, for write streams and file streams alike, with
// the calling window. It has no key, so the value is not one of the page's arguments.
constexpr platform::arg::CallerWindow caller{};
constexpr platform::arg::Shared<files::FileStreams> fileStreams{"fileStreams"};
// finder_scan and finder_delete are given this one object, so the delete works against the same
// FinderScan that the scan was handed.
constexpr platform::arg::Shared<finder::FinderScan> known{"known"};
// Shared by map_download, which runs as a task, and by the listing and cancel commands, which run
// inline. MapDownloads can therefore be reached from several threads at the same time.
constexpr platform::arg::Shared<maps::MapDownloads> downloads{"downloads"};
constexpr platform::arg::Shared<maps::OnlineState> state{"state"};

// Builds a spec, not a value: text("path") says that the key `path` holds a string, and nothing is
// read until an entry's binder runs. The entries pass string literals as keys, whose characters
// last for the whole run.
constexpr Value<Text> text(std::string_view key) { return {key}; }
// 64 bits wide, for offsets, lengths, sequence numbers and counts: an offset beyond 4 GiB still
// fits.
constexpr Value<std::uint64_t> unsignedInt(std::string_view key) { return {key}; }
// Refuses larger numbers instead of cutting them down: 4294967296, one past the 32-bit maximum,
// gives an `expected u32` error and not 0.
constexpr Value<std::uint32_t> unsigned32(std::string_view key) { return {key}; }
constexpr Value<Texts> texts(std::string_view key) { return {key}; }
constexpr Value<JsonRecord> record(std::string_view key) { return {key}; }

/// One of "login", "redeem", "setup".
struct LoginKind {
  // Filled in by the FromJson below once the word has been checked, so a body that gets a
  // LoginKind can rely on its being one of the three.
  std::string value;
};

}  // namespace
}  // namespace verdalin::app

// Teaches the argument reader to turn JSON into a LoginKind. A specialisation has to stand in a
// namespace that encloses its template, which is why verdalin::app is closed and opened again
// around it. It must also come before the table, where Value<LoginKind> makes the compiler need
// it.
template <>
struct verdalin::platform::FromJson<verdalin::app::LoginKind> {
  // Accepts the exact lower-case words. "redeem" gives LoginKind{"redeem"}; "Redeem" gives the
  // unknown variant text with the word as it was sent; a number or null goes on to the mismatch
  // text at the end.
  static std::expected<verdalin::app::LoginKind, std::string> read(const Json& value) {
    if (value.is_string()) {
      auto kind = value.get<std::string>();
      // A further kind has to be added both to this test and to the list in the message below.
      if (kind == "login" || kind == "redeem" || kind == "setup") return verdalin::app::LoginKind{kind};
      return std::unexpected("unknown variant `" + kind + "`, expected one of `login`, `redeem`, `setup`");
    }
    return std::unexpected(describeMismatch(value, "a string"));
  }
};

namespace verdalin::app {
namespace {

using Binder = CommandBinder;
using Prepared = std::expected<platform::PreparedCall, platform::ErrorText>;
// For bodies that may wait on locks, disks or networks. Their arguments are read away from the
// dispatching thread too.
constexpr auto Task = CommandMode::Task;
// Used by execute_batch alone. The dispatcher keeps a single order for this mode, so batches for
// different trees also wait for each other.
constexpr auto OrderedTask = CommandMode::OrderedTask;
// The body holds up the thread that handed the call over until it is done, so this mode suits only
// short work.
constexpr auto Inline = CommandMode::Inline;

// The shared states and the application reach the bodies as the references they take;
// what is left here turns the page's arguments into the form a body takes.
template <class T>
using Result = std::expected<T, std::string>;

// Gives the crash text as a JSON string, or null when there is none. Having no crash to report is
// thus an answer and not an error.
Result<Json> takeCrash(const platform::App& application) {
  auto text = feedback::take_crash_file(application);
  // Both sides are spelled as Json because the two branches of the conditional need a common type.
  return text ? Json(*text) : Json(nullptr);
}
// Adds the default for `trimNulls`: when the page leaves it out it counts as false. The backend's
// answer is JSON text already and goes through unchanged.
Result<platform::JsonText> queryRows(db::Trees& open, const Text& tree, const Text& sql, const std::vector<Json>& params,
                                     const std::optional<bool>& trimNulls) {
  return db::query_rows(open, tree, sql, params, trimNulls.value_or(false));
}
// Adds the default for `bulkFill`, which counts as false when left out. `window` comes from the
// `caller` spec, the same one that write_stream_batch and close_write_stream are bound with.
Result<Text> openWriteStream(db::WriteStreams& s, db::Trees& open, const Text& tree, const std::optional<bool>& bulkFill,
                             const Text& window) {
  return db::open_write_stream(s, open, tree, bulkFill.value_or(false), window);
}
// Gathers the filter arguments into the one struct that the maps function takes. The answer is raw
// bytes, not JSON.
Result<platform::Bytes> migrationTracks(db::Trees& open, const Text& tree, const Texts& hidden,
                                        const std::optional<Texts>& persons, const Texts& excluded,
                                        std::uint64_t undatedKept) {
  // The braces fill the struct by position. `hidden` and `excluded` have the same type, so
  // swapping them would still compile and quietly change the result. `persons` goes on as an
  // optional, which keeps a list that was left out apart from an empty one.
  return maps::migration_tracks(open, tree, {hidden, persons, excluded, undatedKept});
}
// Unwraps the two argument types for the hub function. `kind` holds one of the three words by now:
// any other is refused while the arguments are read, and then this body is not reached.
Result<platform::JsonText> hubLogin(platform::App& a, const Text& hubId, const LoginKind& kind, const JsonRecord& fields) {
  return hub::hub_login(a, hubId, kind.value, fields.value);
}
// Groups the five texts that name the file into one struct. The limit stays a parameter of its
// own, and no default is put in here when the page sends none.
Result<platform::JsonText> hubMediaUpload(platform::App& a, const Text& hubId, const Text& treeId, const Text& treePath,
                                          const Text& fileName, const Text& hash, const std::optional<std::uint64_t>& limitKib) {
  // Five strings in a row, matched to their fields by position: the compiler cannot notice if,
  // say, `treeId` and `treePath` change places.
  return hub::hub_media_upload(a, {hubId, treeId, treePath, fileName, hash}, limitKib);
}
// Takes the same arguments in the same order as the upload, so the two table entries match key for
// key. A key added to one has to be thought through for the other.
Result<platform::JsonText> hubMediaDownload(platform::App& a, const Text& hubId, const Text& treeId, const Text& treePath,
                                            const Text& fileName, const Text& hash, const std::optional<std::uint64_t>& limitKib) {
  return hub::hub_media_download(a, {hubId, treeId, treePath, fileName, hash}, limitKib);
}
// Works in two steps, reading the info and then rendering it as JSON text. The resources folder is
// all it takes from the application.
Result<platform::JsonText> gazetteerInfo(const platform::App& a) {
  auto info = geocode::gazetteer_info(a.folders().resources);
  // Passes the error text on as it is. Without this test the next line would use a value that is
  // not there.
  if (!info) return std::unexpected(info.error());
  return geocode::infoJson(*info);
}
// Reads from the same resources folder as gazetteerInfo. The keys are looked up in one call, so
// the page gets either the rendered places or one error for the whole request.
Result<platform::JsonText> gazetteerLookup(const platform::App& a, const Texts& keys) {
  auto places = geocode::gazetteer_lookup(a.folders().resources, keys);
  if (!places) return std::unexpected(places.error());
  return geocode::placesJson(*places);
}
// `provider` and `query` are both plain texts, so their order has to agree in three places: the
// table entry, this signature and the call below.
Result<platform::JsonText> geocodeOnline(const platform::App& a, const Text& provider, const Text& query) {
  // The cache argument is worked out from the application's folders on each call, so the table
  // entry needs only `app` and no shared state.
  auto answer = geocode::geocode_online(geocode::geo_cache(a.folders()), provider, query);
  if (!answer) return std::unexpected(answer.error());
  // Online geocoding and the archives answer the page in one common form, the one that
  // net::answerJson writes.
  return net::answerJson(*answer);
}
// Follows the same path as geocodeOnline with the archive cache in place of the geocoding one. The
// table reads the whole request from the single key `request`.
Result<platform::JsonText> archiveGet(const platform::App& a, const archive::ArchiveRequest& request) {
  auto answer = archive::archive_get(archive::archive_cache(a.folders()), request);
  if (!answer) return std::unexpected(answer.error());
  return net::answerJson(*answer);
}

// clang-format off
constexpr std::array kCommands = std::to_array<CommandEntry>({
  // Tree files and database
  {"create_tree", Task, [](const Binder& with) -> Prepared { return with(db::create_tree, app, trees, text("path")); }},
  {"open_tree", Task, [](const Binder& with) -> Prepared { return with(db::open_tree, app, trees, text("path")); }},
  {"close_tree", Task, [](const Binder& with) -> Prepared { return with(db::close_tree, trees, text("tree")); }},
  {"query", Task, [](const Binder& with) -> Prepared { return with(db::query, trees, text("tree"), text("sql"), Value<std::vector<Json>>{"params"}); }},
  {"query_rows", Task, [](const Binder& with) -> Prepared { return with(queryRows, trees, text("tree"), text("sql"), Value<std::vector<Json>>{"params"}, Optional<bool>{"trimNulls"}); }},
  {"execute_batch", OrderedTask, [](const Binder& with) -> Prepared { return with(db::execute_batch, trees, text("tree"), Moved<std::vector<db::Statement>>{"statements"}); }},
  // Batches several under way at once: numbered, run in their order, each its own transaction.
  {"open_write_stream", Task, [](const Binder& with) -> Prepared { return with(openWriteStream, streams, trees, text("tree"), Optional<bool>{"bulkFill"}, caller); }},
  {"write_stream_batch", Task, [](const Binder& with) -> Prepared { return with(db::write_stream_batch, streams, trees, text("stream"), unsignedInt("seq"), Moved<std::vector<db::Statement>>{"statements"}, caller); }},
  {"close_write_stream", Task, [](const Binder& with) -> Prepared { return with(db::close_write_stream, streams, trees, text("stream"), caller); }},
  {"backup_tree", Task, [](const Binder& with) -> Prepared { return with(db::backup_tree, trees, text("tree"), text("destPath")); }},
  {"restore_backup", Task, [](const Binder& with) -> Prepared { return with(db::restore_backup, trees, text("treePath"), text("backupPath")); }},
  {"prune_backups", Task, [](const Binder& with) -> Prepared { return with(db::prune_backups, text("treePath"), text("prefix"), unsignedInt("keep")); }},
  {"delete_tree", Task, [](const Binder& with) -> Prepared { return with(finder::delete_tree, trees, text("path")); }},
  {"list_recent", Task, [](const Binder& with) -> Prepared { return with(db::list_recent, app); }},
  {"add_recent", Task, [](const Binder& with) -> Prepared { return with(db::add_recent, app, text("path")); }},
  {"finder_scan", Task, [](const Binder& with) -> Prepared { return with(finder::finder_scan, app, known); }},
  {"finder_delete", Task, [](const Binder& with) -> Prepared { return with(finder::finder_delete, known, trees, text("path")); }},
  // Files, media and import packages
  {"read_file", Task, [](const Binder& with) -> Prepared { return with(files::read_file, text("path")); }},
  {"file_size", Task, [](const Binder& with) -> Prepared { return with(files::file_size, text("path")); }},
  {"read_file_part", Task, [](const Binder& with) -> Prepared { return with(files::read_file_part, text("path"), unsignedInt("offset"), unsignedInt("length")); }},
  {"write_file", Task, [](const Binder& with) -> Prepared { return with(files::write_file, text("path"), Moved<Text>{"data"}); }},
  {"write_files", Task, [](const Binder& with) -> Prepared { return with(files::write_files, Moved<std::vector<files::FileToWrite>>{"files"}); }},
  {"open_file_stream", Task, [](const Binder& with) -> Prepared { return with(files::open_file_stream, fileStreams, text("path"), caller); }},
  {"write_file_stream", Task, [](const Binder& with) -> Prepared { return with(files::write_file_stream, fileStreams, text("stream"), unsignedInt("offset"), platform::arg::SentBytes{"data"}, caller); }},
  {"close_file_stream", Task, [](const Binder& with) -> Prepared { return with(files::close_file_stream, fileStreams, text("stream"), caller); }},
  {"discard_file_stream", Task, [](const Binder& with) -> Prepared { return with(files::discard_file_stream, fileStreams, text("stream"), caller); }},
  {"copy_file", Task, [](const Binder& with) -> Prepared { return with(files::copy_file, text("srcPath"), text("destPath")); }},
  {"path_exists", Task, [](const Binder& with) -> Prepared { return with(files::path_exists, text("path")); }},
  {"folder_is_empty", Task, [](const Binder& with) -> Prepared { return with(files::folder_is_empty, text("path")); }},
  {"unpack_import", Task, [](const Binder& with) -> Prepared { return with(files::unpack_import, temp, text("path")); }},
  {"discard_import", Task, [](const Binder& with) -> Prepared { return with(files::discard_import, temp, text("dir")); }},
  {"import_media", Task, [](const Binder& with) -> Prepared { return with(files::import_media, text("treePath"), text("srcPath")); }},
  {"import_media_bytes", Task, [](const Binder& with) -> Prepared { return with(files::import_media_bytes, text("treePath"), text("name"), Moved<Text>{"data"}); }},
  {"media_exists", Task, [](const Binder& with) -> Prepared { return with(files::media_exists, text("treePath"), text("fileName")); }},
  {"relink_media", Task, [](const Binder& with) -> Prepared { return with(files::relink_media, text("treePath"), text("fileName"), text("srcPath")); }},
  {"fetch_link_preview", Task, [](const Binder& with) -> Prepared { return with(files::fetch_link_preview, text("treePath"), text("linkId"), text("url")); }},
  // Maps and geocoding
  {"map_files", Task, [](const Binder& with) -> Prepared { return with(maps::map_files, app); }},
  {"map_read", Task, [](const Binder& with) -> Prepared { return with(maps::map_read, app, text("id"), unsignedInt("offset"), unsignedInt("length")); }},
  {"map_download", Task, [](const Binder& with) -> Prepared { return with(maps::map_download, app, downloads, text("id"), text("url"), text("sha256")); }},
  {"map_downloads", Inline, [](const Binder& with) -> Prepared { return with(maps::list_map_downloads, downloads); }},
  {"map_download_cancel", Inline, [](const Binder& with) -> Prepared { return with(maps::cancel_map_download, downloads, text("id")); }},
  {"map_import", Task, [](const Binder& with) -> Prepared { return with(maps::map_import, app, text("path")); }},
  {"map_delete", Task, [](const Binder& with) -> Prepared { return with(maps::map_delete, app, text("id")); }},
  {"map_online_tile", Task, [](const Binder& with) -> Prepared { return with(online_tiles::map_online_tile, app, state, unsigned32("z"), unsigned32("x"), unsigned32("y")); }},
  {"earth_read", Task, [](const Binder& with) -> Prepared { return with(maps::earth_read, app); }},
  {"migration_tracks", Task, [](const Binder& with) -> Prepared { return with(migrationTracks, trees, text("tree"), texts("hidden"), Optional<Texts>{"persons"}, texts("excluded"), unsignedInt("undatedKept")); }},
  {"basemap_read", Task, [](const Binder& with) -> Prepared { return with(maps::basemap_read, app); }},
  {"gazetteer_info", Task, [](const Binder& with) -> Prepared { return with(gazetteerInfo, app); }},
  {"gazetteer_lookup", Task, [](const Binder& with) -> Prepared { return with(gazetteerLookup, app, texts("keys")); }},
  {"geocode_online", Task, [](const Binder& with) -> Prepared { return with(geocodeOnline, app, text("provider"), text("query")); }},
  // Hub
  {"hub_register", Task, [](const Binder& with) -> Prepared { return with(hub::hub_register, app, text("url"), text("name"), text("confirmText")); }},
  {"hub_list", Task, [](const Binder& with) -> Prepared { return with(hub::hub_list, app); }},
  {"hub_status", Task, [](const Binder& with) -> Prepared { return with(hub::hub_status, app, text("hubId")); }},
  {"hub_login", Task, [](const Binder& with) -> Prepared { return with(hubLogin, app, text("hubId"), Value<LoginKind>{"kind"}, record("fields")); }},
  {"hub_logout", Task, [](const Binder& with) -> Prepared { return with(hub::hub_logout, app, text("hubId")); }},
  {"hub_forget", Task, [](const Binder& with) -> Prepared { return with(hub::hub_forget, app, text("hubId")); }},
  {"hub_request", Task, [](const Binder& with) -> Prepared { return with(hub::hub_request, app, text("hubId"), text("method"), text("path"), Optional<Pairs>{"query"}, Optional<Json>{"body"}); }},
  {"hub_media_hash", Task, [](const Binder& with) -> Prepared { return with(hub::hub_media_hash, text("treePath"), text("fileName")); }},
  {"hub_media_present", Inline, [](const Binder& with) -> Prepared { return with(hub::hub_media_present, text("treePath"), texts("names")); }},
  {"hub_media_upload", Task, [](const Binder& with) -> Prepared { return with(hubMediaUpload, app, text("hubId"), text("treeId"), text("treePath"), text("fileName"), text("hash"), Optional<std::uint64_t>{"limitKib"}); }},
  {"hub_media_download", Task, [](const Binder& with) -> Prepared { return with(hubMediaDownload, app, text("hubId"), text("treeId"), text("treePath"), text("fileName"), text("hash"), Optional<std::uint64_t>{"limitKib"}); }},
  // AI
  {"ai_key_status", Task, [](const Binder& with) -> Prepared { return with(ai::ai_key_status, text("provider")); }},
  {"ai_key_set", Task, [](const Binder& with) -> Prepared { return with(ai::ai_key_set, text("provider"), text("key")); }},
  {"ai_key_clear", Task, [](const Binder& with) -> Prepared { return with(ai::ai_key_clear, text("provider")); }},
  {"ai_http", Task, [](const Binder& with) -> Prepared { return with(ai::ai_http, Value<ai::AiHttpRequest>{"request"}); }},
  {"ai_cli_run", Task, [](const Binder& with) -> Prepared { return with(ai_cli::ai_cli_run, temp, text("kind"), Optional<Text>{"path"}, Value<ai_cli::CliRunRequest>{"request"}); }},
  {"ai_cli_status", Task, [](const Binder& with) -> Prepared { return with(ai_cli::ai_cli_status, temp, text("kind"), Optional<Text>{"path"}); }},
  // Online archives
  {"archive_get", Task, [](const Binder& with) -> Prepared { return with(archiveGet, app, Value<archive::ArchiveRequest>{"request"}); }},
  // Feedback, updates and diagnostics
  {"check_update", Task, [](const Binder& with) -> Prepared { return with(updater::check_update, text("channel"), Optional<Text>{"base"}); }},
  {"install_update", Task, [](const Binder& with) -> Prepared { return with(updater::install_update, app, text("channel"), platform::arg::Progress{"onProgress"}); }},
  {"previous_installer", Inline, [](const Binder& with) -> Prepared { return with(updater::previous_installer, app); }},
  {"open_previous_installer", Inline, [](const Binder& with) -> Prepared { return with(updater::open_previous_installer, app); }},
  {"feedback_post", Task, [](const Binder& with) -> Prepared { return with(feedback::feedback_post, text("endpoint"), text("apiKey"), text("body")); }},
  {"feedback_status", Task, [](const Binder& with) -> Prepared { return with(feedback::feedback_status, text("endpoint"), text("apiKey"), texts("ids")); }},
  {"take_crash", Inline, [](const Binder& with) -> Prepared { return with(takeCrash, app); }},
  {"recent_log", Inline, [](const Binder& with) -> Prepared { return with(feedback::read_recent_log, app, unsignedInt("lines")); }},
});
// clang-format on

constexpr auto kSorted = [] {
  // A copy, because kCommands is constant. The lambda runs while compiling, so nothing is sorted
  // at start-up, and a new entry can go wherever it fits by subject.
  auto sorted = kCommands;
  // Names are ordered character by character, and findCommand has to compare in the same way or
  // its search goes wrong. A name that begins another comes first: "query" stands before
  // "query_rows".
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return sorted;
}();

}  // namespace

// The span refers to a constant that lasts for the whole run, so a caller may keep it.
std::span<const CommandEntry> commandTable() { return kSorted; }

// Searches the sorted table by halves and then tests for an exact match. The pointer stays valid
// for the whole run, which the dispatcher relies on when it carries the entry into a task.
const CommandEntry* findCommand(std::string_view name) {
  // Finds the first entry whose name is not less than the one asked for: the match, or the place
  // where it would stand. "queryx" sorts after "query_rows", since `_` is less than `x`, so the
  // search stops at "read_file".
  auto found = std::lower_bound(kSorted.begin(), kSorted.end(), name,
                                [](const CommandEntry& entry, std::string_view key) { return entry.name < key; });
  // The end has to be ruled out first: a name such as "zzz" sorts after the whole table and leaves
  // no entry to look at. The second test turns away near misses: "Query" sorts before the
  // lower-case names and lands on "add_recent".
  if (found == kSorted.end() || found->name != name) return nullptr;
  return &*found;
}

}  // namespace verdalin::app
