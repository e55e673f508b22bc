/*
 * Unpacks a zip into a folder and answers the relative names of the files it wrote. libzip
 * supplies the data, while the names come from `zipStoredNames`; the two are matched by index, so
 * their counts must agree before the first entry is touched. Each name is checked before anything
 * is created for it, and each block of data is taken from the budget share before it is written.
 * The first failure ends the run, and files from earlier entries stay in the target.
 */
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "backend/db/db_error.hpp"
#include "package_unpackers.hpp"
#include "platform/core/file_io.hpp"
#include "zip_stored_names.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;

// Discarding closes the archive without writing anything back, which suits one opened read-only.
struct CloseArchive {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, CloseArchive>;

struct CloseEntry {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryHandle = std::unique_ptr<zip_file_t, CloseEntry>;

struct CloseOutput {
  void operator()(FILE* file) const { std::fclose(file); }
};
using OutputHandle = std::unique_ptr<FILE, CloseOutput>;

constexpr std::size_t kCopyBufferBytes = 8192;

std::string zipErrorText(zip_error_t* error) { return zip_error_strerror(error); }

std::string zipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The text is copied into a string before `zip_error_fini`, which may free the memory behind
  // libzip's pointer.
  std::string text = zipErrorText(&error);
  zip_error_fini(&error);
  return text;
}

/// The components of an entry name that stays inside the target folder: relative,
/// without NUL, backslash or drive letter, its ".." steps never climbing above the
/// target; no components at all for a name of only "." steps. Nothing for any other name.
std::optional<std::vector<std::string>> enclosedName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos)
    return std::nullopt;
  // Refuses names such as `C:x`, where one ASCII letter stands before the colon. A colon further
  // on, as in `ab:c`, passes.
  bool driveLetter = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (driveLetter) return std::nullopt;
  std::vector<std::string> parts;
  // Counts how far below the target the name has come. For `a/../b` it goes 1, 0, 1 and the name
  // passes; for `a/../../b` it goes 1, 0, -1 and the name is refused.
  int depth = 0;
  std::size_t start = 0;
  while (start < name.size()) {
    auto end = std::min(name.find('/', start), name.size());
    auto part = name.substr(start, end - start);
    start = end + 1;
    // Doubled slashes and "." steps are dropped, so `a//./b` gives `a` and `b`.
    if (part.empty() || part == ".") continue;
    depth += part == ".." ? -1 : 1;
    // Checked at every step, because a later component could bring the depth back to zero and hide
    // the climb.
    if (depth < 0) return std::nullopt;
    // Steps of ".." are kept, not folded away: `a/../b` comes back as three components.
    parts.emplace_back(part);
  }
  return parts;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) out += (out.empty() ? "" : "/") + part;
  return out;
}

/// Only stored and deflated entries are read: other methods are rarely written and
/// each brings its own decompressor for an untrusted package to reach.
std::expected<void, std::string> checkMethod(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0)
    return std::unexpected("unreadable zip: " + zipErrorText(zip_get_error(archive)));
  // libzip marks which fields it filled in, so `comp_method` means something only when its flag is
  // set.
  bool known = (stat.valid & ZIP_STAT_COMP_METHOD) != 0;
  if (!known || (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE))
    return std::unexpected("unreadable zip: " + zipErrorText(ZIP_ER_COMPNOTSUPP));
  return {};
}

/// Copies the entry's bytes into the file.
std::expected<void, std::string> copyEntry(zip_t* archive, zip_uint64_t index, const fs::path& output,
                                           UnpackBudget::Share& budget) {
  // The entry is opened before the output, so an entry that cannot be read leaves no empty file.
  // The caller must have made the parent folder.
  EntryHandle entry(zip_fopen_index(archive, index, 0));
  if (!entry) return std::unexpected("unreadable zip: " + zipErrorText(zip_get_error(archive)));
  // Mode `w` empties an existing file, so a name stored twice ends with the later content; `e`
  // keeps the descriptor from being inherited by programs started meanwhile.
  OutputHandle file(std::fopen(output.c_str(), "wbe"));
  if (!file) return std::unexpected(db::ioError(std::error_code(errno, std::generic_category())));
  char buffer[kCopyBufferBytes];
  for (;;) {
    zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
    if (got < 0) return std::unexpected("unreadable archive: " + zipErrorText(zip_file_get_error(entry.get())));
    if (got == 0) break;
    // Charges the bytes really unpacked, up to 8192 at a time, so the size stated in the archive
    // plays no part. When the budget runs out, this block is not written but the earlier ones are.
    if (auto taken = budget.take(static_cast<std::uint64_t>(got)); !taken) return taken;
    if (std::fwrite(buffer, 1, static_cast<std::size_t>(got), file.get()) != static_cast<std::size_t>(got))
      return std::unexpected("unreadable archive: " + std::error_code(errno, std::generic_category()).message());
  }
  // The handle's deleter ignores what `fclose` answers, so buffered data that cannot be written,
  // as on a full disk, has to be noticed here.
  if (std::fflush(file.get()) != 0)
    return std::unexpected("unreadable archive: " + std::error_code(errno, std::generic_category()).message());
  return {};
}

}  // namespace

std::expected<std::vector<std::string>, std::string> unzipPackage(const fs::path& archivePath, const fs::path& target,
                                                                  UnpackBudget::Share& budget) {
  int code = 0;
  ArchiveHandle archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!archive) return std::unexpected("unreadable zip: " + zipErrorText(code));
  auto entries = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
  // Comes before the names are read, so the entry limit also bounds that work.
  if (entries > kMaxZipEntries) return std::unexpected("zip has too many entries");
  auto storedNames = zipStoredNames(archivePath);
  if (!storedNames) return std::unexpected(storedNames.error());
  if (storedNames->size() != entries) return std::unexpected("unreadable zip: " + zipErrorText(ZIP_ER_INCONS));

  std::vector<std::string> files;
  for (zip_uint64_t index = 0; index < entries; ++index) {
    const std::string& name = (*storedNames)[index];
    auto parts = enclosedName(name);
    if (!parts) return std::unexpected("unsafe path in zip: " + std::string(name));
    auto output = target / joined(*parts);
    // A trailing slash marks a folder. It gets no method check and does not appear in the answer.
    if (name.ends_with('/')) {
      // "./" and the like name the target itself, which exists already.
      if (parts->empty()) continue;
      if (auto made = platform::makeFolders(output); !made) return std::unexpected(made.error());
      continue;
    }
    // Without a trailing slash, a name such as "." would make the target folder itself the output
    // file.
    if (parts->empty()) return std::unexpected("unsafe path in zip: " + std::string(name));
    if (auto checked = checkMethod(archive.get(), index); !checked) return std::unexpected(checked.error());
    // Archives need not list folders before the files in them, or at all.
    if (auto made = platform::makeFolders(output.parent_path()); !made) return std::unexpected(made.error());
    if (auto copied = copyEntry(archive.get(), index, output, budget); !copied) return std::unexpected(copied.error());
    // Added only after the whole entry was copied. A name stored twice is listed twice.
    files.push_back(joined(*parts));
  }
  return files;
}

}  // namespace verdalin::files
