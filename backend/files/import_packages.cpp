#include "import_packages.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "backend/db/db_error.hpp"
#include "backend/db/record_id.hpp"
#include "file_commands.hpp"
#include "package_unpackers.hpp"
#include "platform/core/checked_open.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/user_path.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kImportPrefix = "verdalin-import-";
/// An import folder this old is left over from an earlier run.
constexpr std::chrono::seconds kStaleImportAge{3600};

enum class PackageKind { Zip, Gzip };

std::expected<PackageKind, std::string> packageKind(int package, const std::string& path) {
  char magic[4] = {};
  auto got = ::pread(package, magic, sizeof magic, 0);
  if (got < 0) return std::unexpected(db::ioError(std::error_code(errno, std::generic_category())));
  if (got == 4 && std::string_view(magic, 4) == std::string_view("PK\x03\x04", 4)) return PackageKind::Zip;
  if (got >= 2 && static_cast<unsigned char>(magic[0]) == 0x1F && static_cast<unsigned char>(magic[1]) == 0x8B)
    return PackageKind::Gzip;
  return std::unexpected("not a zip or gzip file: " + path);
}

/// A new folder only this user can enter; an existing one is never reused.
std::expected<fs::path, std::string> makeImportFolder(const fs::path& tempFolder) {
  auto folder = tempFolder / (std::string(kImportPrefix) + db::newRecordId());
  std::error_code error;
  fs::create_directories(tempFolder, error);
  if (error) return std::unexpected(db::ioError(error));
  if (::mkdir(folder.c_str(), 0700) != 0) return std::unexpected(db::ioError(std::error_code(errno, std::generic_category())));
  return folder;
}

/// The name the decompressed XML of a gzip package gets: its stem, else "data".
std::string gzipOutputName(const std::string& path) {
  auto stem = fs::path(path).stem().string();
  bool usable = !stem.empty() && stem.find_first_of("/\\") == std::string::npos && stem != "." && stem != "..";
  return (usable ? stem : "data") + ".xml";
}

/// The page reads a gzip package's one file whole: content it could not read is
/// refused while unpacking, before anything reads it.
UnpackBudget::Share budgetFor(PackageKind kind) {
  return kind == PackageKind::Gzip ? unpackBudget().share(readableCap()) : unpackBudget().share();
}

/// `source` reaches the opened package; `path` is the name the page gave.
std::expected<std::vector<std::string>, std::string> unpackInto(PackageKind kind, const fs::path& source,
                                                                const std::string& path, const fs::path& folder,
                                                                UnpackBudget::Share& budget) {
  if (kind == PackageKind::Zip) return unzipPackage(source, folder, budget);
  auto name = gzipOutputName(path);
  bool readableBinds = readableCap() < UnpackBudget::limit();
  if (auto unpacked = gunzipPackage(source, folder / name, budget); !unpacked)
    return std::unexpected(readableBinds && unpacked.error() == kOverBudget ? tooLargeToRead(path) : unpacked.error());
  return std::vector<std::string>{name};
}

bool isOwnFolder(const fs::path& folder) {
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace

void to_json(platform::Json& out, const ImportPackage& package) {
  out = platform::Json{{"dir", package.dir}, {"kind", package.kind}, {"files", package.files}};
}

std::expected<ImportPackage, std::string> unpack_import(const fs::path& tempFolder, const std::string& path) {
  if (auto allowed = platform::checkUserPath(path); !allowed) return std::unexpected(allowed.error());
  auto package = platform::openUserFile(path);
  if (!package) return std::unexpected(package.error());
  auto kind = packageKind(package->get(), path);
  if (!kind) return std::unexpected(kind.error());
  // Given back only once what a failed unpack wrote is gone again.
  auto budget = budgetFor(*kind);
  auto folder = makeImportFolder(tempFolder);
  if (!folder) return std::unexpected(folder.error());
  // Unpacked through the opened descriptor: by now the name could lead elsewhere.
  auto files = unpackInto(*kind, platform::descriptorPath(package->get()), path, *folder, budget);
  if (!files) {
    std::error_code ignored;
    fs::remove_all(*folder, ignored);
    return std::unexpected(files.error());
  }
  return ImportPackage{folder->string(), *kind == PackageKind::Zip ? "zip" : "gzip", std::move(*files)};
}

std::expected<void, std::string> discard_import(const fs::path& tempFolder, const std::string& dir) {
  // The system calls below stop at a NUL, so such a name could reach a folder other than the one checked.
  if (dir.find('\0') != std::string::npos) return std::unexpected("not an import folder: " + dir);
  fs::path folder(dir);
  if (!folder.has_filename()) folder = folder.parent_path();
  std::error_code parentError, tempError;
  auto parent = fs::canonical(folder.parent_path(), parentError);
  auto temp = fs::canonical(tempFolder, tempError);
  auto name = folder.filename().string();
  bool importFolder = !parentError && !tempError && parent == temp && name.starts_with(kImportPrefix) &&
                      name.find('\\') == std::string::npos;
  if (!importFolder) return std::unexpected("not an import folder: " + dir);
  std::error_code error;
  if (!fs::is_directory(folder, error)) return {};
  // Only folders this user made: never another user's folder of the same name.
  if (!isOwnFolder(folder)) return std::unexpected("not an import folder: " + dir);
  fs::remove_all(folder, error);
  if (error) return std::unexpected(db::ioError(error));
  return {};
}

void sweep_stale_imports(const fs::path& tempFolder) {
  std::error_code error;
  fs::directory_iterator listing(tempFolder, error);
  if (error) return;
  auto now = fs::file_time_type::clock::now();
  for (auto entry = listing; entry != fs::directory_iterator(); entry.increment(error)) {
    if (error) return;
    std::error_code entryError;
    auto changed = entry->last_write_time(entryError);
    if (entryError || changed > now || now - changed < kStaleImportAge) continue;
    if (!entry->path().filename().string().starts_with(kImportPrefix)) continue;
    if (!fs::is_directory(entry->path(), entryError)) continue;
    (void)discard_import(tempFolder, entry->path().string());
  }
}

}  // namespace verdalin::files
