#include "store_file.hpp"

#include <chrono>
#include <ctime>
#include <fstream>

#include "platform/core/log.hpp"

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTarget = "verdalin_platform::store";

/// A free name beside the file: "<name>.unreadable-20260101T120000Z", with "-2", "-3" … when taken.
fs::path asideName(const fs::path& file) {
  auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  auto base = file.string() + ".unreadable-" + stamp;
  fs::path candidate = base;
  std::error_code error;
  for (int number = 2; fs::exists(fs::symlink_status(candidate, error)); ++number)
    candidate = base + "-" + std::to_string(number);
  return candidate;
}

}  // namespace

std::expected<Json, std::string> readStoreFile(const fs::path& file) {
  std::error_code error;
  auto status = fs::symlink_status(file, error);
  if (status.type() == fs::file_type::not_found) return Json::object();
  std::ifstream in(file, std::ios::binary);
  auto parsed = in ? Json::parse(in, nullptr, false) : Json(Json::value_t::discarded);
  if (parsed.is_object()) return parsed;

  auto aside = asideName(file);
  fs::rename(file, aside, error);
  if (error) return std::unexpected("store: " + file.string() + " cannot be read and not be set aside: " + error.message());
  logWarn(kTarget, file.string() + " could not be read as a JSON object; it is kept as " + aside.string() +
                       " and the store begins empty");
  return Json::object();
}

}  // namespace verdalin::platform
