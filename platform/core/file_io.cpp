#include "file_io.hpp"

#include "checked_open.hpp"
#include "user_path.hpp"

namespace verdalin::platform {
namespace {

using PathCheck = std::expected<void, std::string> (*)(std::string_view);

/// A user path check on a real place, refusing with the path the page gave.
PlaceCheck placeCheck(const std::filesystem::path& given, PathCheck pathCheck) {
  return [given, pathCheck](const std::filesystem::path& real) -> std::expected<void, std::string> {
    if (!pathCheck(real.string())) return std::unexpected("not an allowed path: " + given.string());
    return {};
  };
}

PlaceCheck userPlaceCheck(const std::filesystem::path& given) { return placeCheck(given, checkUserPath); }

/// Where something is written or made, hidden names below the home folder are refused too.
PlaceCheck userWritePlaceCheck(const std::filesystem::path& given) { return placeCheck(given, checkUserWritePath); }

}  // namespace

std::expected<FileDescriptor, std::string> openUserFile(const std::filesystem::path& file) {
  return openFileToRead(file, userPlaceCheck(file));
}

std::expected<FileDescriptor, std::string> openUserFileToWrite(const std::filesystem::path& file) {
  return openFileToWrite(file, userWritePlaceCheck(file));
}

std::expected<FileDescriptor, std::string> createUserFile(const std::filesystem::path& file) {
  return createNewFile(file, userWritePlaceCheck(file));
}

std::expected<std::string, std::string> readUserFile(const std::filesystem::path& file) {
  auto fd = openUserFile(file);
  if (!fd) return std::unexpected(fd.error());
  return readAll(fd->get());
}

std::expected<AtomicFileWriter, std::string> beginUserFile(const std::filesystem::path& file) {
  return AtomicFileWriter::begin(file, userWritePlaceCheck(file), FileSharing::AsUsual);
}

std::expected<void, std::string> writeUserFile(const std::filesystem::path& file, std::string_view bytes) {
  auto fd = openUserFileToWrite(file);
  if (!fd) return std::unexpected(fd.error());
  return writeAll(fd->get(), bytes);
}

std::expected<void, std::string> copyUserFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto source = openUserFile(from);
  if (!source) return std::unexpected(source.error());
  auto target = openUserFileToWrite(to);
  if (!target) return std::unexpected(target.error());
  return copyAll(source->get(), target->get());
}

std::expected<FileDescriptor, std::string> openUserFolder(const std::filesystem::path& folder) {
  return openFolderToRead(folder, userPlaceCheck(folder));
}

std::expected<FileDescriptor, std::string> openUserFolderToWrite(const std::filesystem::path& folder) {
  return openFolderToRead(folder, userWritePlaceCheck(folder));
}

std::expected<void, std::string> makeFolders(const std::filesystem::path& folder) {
  return makeFoldersChecked(folder, userWritePlaceCheck(folder));
}

}  // namespace verdalin::platform
