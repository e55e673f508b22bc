/*
 * Finds the desktop module beside the running program, loads it and hands the application to its
 * entry point, whose return value becomes the exit code.
 */
#include "desktop_loader.hpp"

#include <dlfcn.h>

#include <filesystem>

namespace verdalin::platform {

std::expected<int, std::string> runDesktopShell(App& app) {
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::unexpected("cannot find the program's folder: " + error.message());
  auto module = program.parent_path() / kDesktopModule;
  // Loaded once and kept for the life of the process.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW resolves the symbols during loading, so an unresolved one is reported here and not in
  // the middle of a run.
  if (handle == nullptr) return std::unexpected(std::string(::dlerror()));
  auto entry = reinterpret_cast<DesktopEntry>(::dlsym(handle, kDesktopEntry));
  if (entry == nullptr) return std::unexpected(module.string() + " has no " + kDesktopEntry);
  return entry(&app);
}

}  // namespace verdalin::platform
