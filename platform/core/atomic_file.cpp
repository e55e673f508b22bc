#include "atomic_file.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace verdalin::platform {

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
  return writeFileAtomically(file, content,
                             [](const std::filesystem::path&) -> std::expected<void, std::string> { return {}; });
}

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content,
                                                     const PlaceCheck& check) {
  // A folder that cannot be made fails the open below.
  (void)makeFoldersChecked(file.parent_path(), check);
  auto place = openCheckedName(file, check);
  if (!place) return std::unexpected(place.error());
  int folder = place->folder.get();
  // A name of its own per write: two writers of one file must not share a
  // temporary, or one renames the other's half-written bytes into place. It is
  // made through the kernel's link to the opened folder, never by the folder's name.
  std::string pattern = "/proc/self/fd/" + std::to_string(folder) + "/" + place->name + ".tmp-XXXXXX";
  FileDescriptor temporary(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!temporary.valid()) return std::unexpected(std::string(std::strerror(errno)));
  std::string temporaryName = pattern.substr(pattern.rfind('/') + 1);
  auto discard = [&](std::string reason) -> std::expected<void, std::string> {
    ::unlinkat(folder, temporaryName.c_str(), 0);
    return std::unexpected(std::move(reason));
  };
  if (auto written = writeAll(temporary.get(), content); !written) return discard(written.error());
  if (::fsync(temporary.get()) != 0) return discard(std::strerror(errno));
  if (::renameat(folder, temporaryName.c_str(), folder, place->name.c_str()) != 0) return discard(std::strerror(errno));
  return {};
}

}  // namespace verdalin::platform
