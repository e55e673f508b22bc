/*
 * Serves key-value commands on JSON files, without keeping any contents between calls. Each call
 * checks the store name, reads the whole file under the lock, and then answers from that copy or
 * changes it and writes it back whole. Nothing cached can go stale, but each call costs a file
 * read.
 */
#include "store_plugin.hpp"

#include "platform/core/app.hpp"
#include "platform/core/atomic_file.hpp"
#include "platform/core/store_file.hpp"

namespace verdalin::platform {

// With no separators allowed, the name cannot lead into another folder. A leading dot is refused,
// which also rules out the bare ".json", and so is ".." anywhere: "a..json" fails though its
// characters are all allowed.
bool isStoreName(std::string_view name) {
  if (name.empty() || name.size() > 120 || name.front() == '.' || !name.ends_with(".json")) return false;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                 c == '-';
    if (!plain) return false;
  }
  return name.find("..") == std::string_view::npos;
}

void StorePlugin::handle(const PluginCall& call, Responder respond) {
  const auto& storeName = call.args.value("store", Json());
  if (!storeName.is_string() || !isStoreName(storeName.get<std::string>()))
    return respond(ErrorText{"store: the store name must be a plain .json file name"});
  if (call.app.folders().appData.empty()) return respond(ErrorText{"store: the application data folder is not known"});
  auto file = call.app.folders().appData / storeName.get<std::string>();

  // Held from the read to the answer: two `set` calls running at once would otherwise both start
  // from the same contents, and the later write would drop the other's key.
  std::lock_guard guard(lock_);
  auto loaded = readStoreFile(file);
  if (!loaded) return respond(ErrorText{loaded.error()});
  Json data = std::move(*loaded);
  const auto& command = call.command;
  const auto& key = call.args.value("key", Json());
  auto needKey = [&] { return key.is_string(); };
  auto save = [&]() -> CommandAnswer {
    auto written = writeFileAtomically(file, data.dump(2));
    if (!written) return ErrorText{"store: " + written.error()};
    return Json(nullptr);
  };

  if (command == "get") {
    if (!needKey()) return respond(ErrorText{"store: key must be text"});
    auto found = data.find(key.get<std::string>());
    // A missing key and a stored null both answer null; `has` tells them apart.
    return respond(found == data.end() ? Json(nullptr) : *found);
  }
  if (command == "has") {
    if (!needKey()) return respond(ErrorText{"store: key must be text"});
    return respond(Json(data.contains(key.get<std::string>())));
  }
  if (command == "set") {
    if (!needKey()) return respond(ErrorText{"store: key must be text"});
    // Without a `value` argument the key is stored with null, not removed.
    data[key.get<std::string>()] = call.args.value("value", Json());
    return respond(save());
  }
  if (command == "delete") {
    if (!needKey()) return respond(ErrorText{"store: key must be text"});
    bool removed = data.erase(key.get<std::string>()) > 0;
    auto saved = save();
    // Whether the key existed is told only if the write succeeded; a failed write answers its
    // error instead.
    return respond(isError(saved) ? saved : Json(removed));
  }
  if (command == "clear") {
    data = Json::object();
    return respond(save());
  }
  if (command == "length") return respond(Json(data.size()));
  // The listing commands share one array and one answer at the end; an unknown command is noticed
  // only here, after the store was read.
  Json out = Json::array();
  if (command == "keys") for (const auto& [name, value] : data.items()) out.push_back(name);
  else if (command == "values") for (const auto& [name, value] : data.items()) out.push_back(value);
  else if (command == "entries") for (const auto& [name, value] : data.items()) out.push_back(Json::array({name, value}));
  else return respond(unknownPluginCommand(name(), command));
  respond(out);
}

}  // namespace verdalin::platform
