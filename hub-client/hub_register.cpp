/*
 * Keeps the registered hubs in one JSON file and answers questions about them. Lookups and changes
 * hold no cached copy but load the file afresh, and a change goes through load, modify and save
 * under one mutex. A missing file counts as an empty register. Reading is all or nothing: one
 * malformed entry fails the load, so a change stops before the save and leaves the file as found.
 * The status functions join an entry with the token from the credential store.
 */
#include "hub_register.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>

#include "hub_credentials.hpp"
#include "platform/core/atomic_file.hpp"
#include "backend/net/unicode_text.hpp"
#include "platform/core/json.hpp"

namespace verdalin::hub_client {
namespace {

using platform::Json;

// The root object counts as level 1, so 128 open containers pass and the 129th marks the file as
// damaged.
constexpr std::size_t kMaxNesting = 128;

// Takes the errno value as an argument, so it is fixed before the string work here can change
// errno.
std::string systemFailure(int error) { return "hub register: " + std::string(std::strerror(error)); }

/// What a JSON object of the file stands for, so repeated members can be caught where
/// they matter (the parser itself lets the later one win).
enum class Role { Register, Entry, User, Other };

// One open object or array. Only watched members enter keys; lastKey is the member whose value
// comes next and stays empty in an array.
struct Frame {
  bool isObject;
  Role role;
  std::set<std::string> keys;
  std::string lastKey;
};

/// Walks the parse and notes what the plain parse cannot tell: a member of an entry or
/// a user given twice, and nesting past the limit.
struct ShapeWatch {
  std::vector<Frame> stack;
  // Once set it stays set. parseRegister checks it too, because a false from the callback makes
  // the parser drop a value, not stop.
  bool damaged = false;

  // Derives the role of a container about to open from the one around it. In {"a": {"user": {"id":
  // "1"}}} the outermost object is Register, the one after "a" is Entry and the one after "user"
  // is User.
  Role childRole() const {
    if (stack.empty()) return Role::Register;
    const auto& parent = stack.back();
    if (parent.role == Role::Register) return Role::Entry;
    // An array entry has no member names, so a container at whichever position in it counts as
    // User; entryFrom later refuses one in the place of url or name.
    if (parent.role == Role::Entry && (!parent.isObject || parent.lastKey == "user")) return Role::User;
    return Role::Other;
  }

  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        // childRole() must run before the new frame is on the stack, while the parent is still at
        // the back.
        stack.push_back({event == Event::object_start, childRole(), {}, {}});
        if (stack.size() > kMaxNesting) damaged = true;
        break;
      case Event::object_end:
      case Event::array_end:
        if (!stack.empty()) stack.pop_back();
        break;
      case Event::key: {
        auto& frame = stack.back();
        frame.lastKey = parsed.get<std::string>();
        // Only members that entryFrom and userFrom read are watched. A repeat inside an unknown
        // member passes, and so does a repeated hub id, where the later entry wins.
        bool watched = (frame.role == Role::Entry && (frame.lastKey == "url" || frame.lastKey == "name" ||
                                                      frame.lastKey == "user")) ||
                       (frame.role == Role::User && (frame.lastKey == "id" || frame.lastKey == "username"));
        if (watched && !frame.keys.insert(frame.lastKey).second) damaged = true;
        break;
      }
      case Event::value:
        break;
    }
    return !damaged;
  }
};

// The outer optional is empty for a malformed value, the inner one for a hub without user. Accepts
// null, [id, username], or an object with both as strings.
std::optional<std::optional<HubUser>> userFrom(const Json& value) {
  // The inner type is spelled out because a bare nullopt would mean malformed.
  if (value.is_null()) return std::optional<HubUser>{};
  if (value.is_array()) {
    if (value.size() != 2 || !value[0].is_string() || !value[1].is_string()) return std::nullopt;
    return std::optional<HubUser>(HubUser{value[0].get<std::string>(), value[1].get<std::string>()});
  }
  if (!value.is_object()) return std::nullopt;
  auto id = value.find("id");
  auto username = value.find("username");
  if (id == value.end() || username == value.end() || !id->is_string() || !username->is_string()) return std::nullopt;
  return std::optional<HubUser>(HubUser{id->get<std::string>(), username->get<std::string>()});
}

// Both forms, [url, name, user?] and the object, are reduced to the same three pointers, so one
// set of checks serves them. Unknown members are ignored and therefore gone after the next save.
std::optional<HubEntry> entryFrom(const Json& value) {
  const Json *url = nullptr, *name = nullptr, *user = nullptr;
  if (value.is_array()) {
    if (value.size() < 2 || value.size() > 3) return std::nullopt;
    url = &value[0];
    name = &value[1];
    if (value.size() == 3) user = &value[2];
  } else if (value.is_object()) {
    auto found = [&](const char* member) -> const Json* {
      auto at = value.find(member);
      return at == value.end() ? nullptr : &*at;
    };
    url = found("url");
    name = found("name");
    user = found("user");
  } else {
    return std::nullopt;
  }
  // Only the type is checked here; whether the url parses as an address shows when
  // hub_request_send uses it.
  if (!url || !name || !url->is_string() || !name->is_string()) return std::nullopt;
  HubEntry entry{url->get<std::string>(), name->get<std::string>(), std::nullopt};
  if (user) {
    auto parsedUser = userFrom(*user);
    if (!parsedUser) return std::nullopt;
    entry.user = std::move(*parsedUser);
  }
  return entry;
}

/// Reads the whole file; nothing when it does not exist. A link in its place is refused:
/// the register is the program's own file, never one elsewhere.
std::expected<std::optional<std::string>, std::string> readRegisterFile(const std::filesystem::path& file) {
  // O_NOFOLLOW fails on a link as the last path component. O_NONBLOCK keeps the open from waiting
  // for a writer if a pipe stands there.
  int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) {
    // Only ENOENT means an empty register. Treating other errors alike would let the next change
    // overwrite entries that merely could not be read.
    if (errno == ENOENT) return std::optional<std::string>{};
    return std::unexpected(systemFailure(errno));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{descriptor};
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return std::unexpected(systemFailure(errno));
  // Asked of the open descriptor, not the path, so the answer holds for the very file that is
  // read. A folder opens read-only without error and ends here.
  if (!S_ISREG(status.st_mode)) return std::unexpected(std::string(kRegisterDamaged));
  std::string content;
  char buffer[8192];
  while (true) {
    auto count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      // A signal came before data was read, so the read is repeated.
      if (errno == EINTR) continue;
      return std::unexpected(systemFailure(errno));
    }
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return std::optional<std::string>(std::move(content));
}

/// Changes of the register wait for each other, so two commands never write over each
/// other's change between load and save.
std::mutex& changeLock() {
  static std::mutex lock;
  return lock;
}

// The callback returns true to save, false when nothing changed, or an error to give up without
// writing. It must not call another changing function, since the mutex is not recursive.
std::expected<void, std::string> changeRegister(const std::filesystem::path& file,
                                                const std::function<std::expected<bool, std::string>(HubRegister&)>& change) {
  std::lock_guard lock(changeLock());
  auto hubs = load_register(file);
  if (!hubs) return std::unexpected(hubs.error());
  auto changed = change(*hubs);
  if (!changed) return std::unexpected(changed.error());
  // Skipping the save means that removing an unknown hub does not create the file.
  if (!*changed) return {};
  return save_register(file, *hubs);
}

}  // namespace

// ordered_json keeps insertion order, so an entry reads url, name, user, while the ids follow the
// order of the map.
std::string registerText(const HubRegister& hubs) {
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  for (const auto& [id, entry] : hubs) {
    nlohmann::ordered_json value;
    value["url"] = entry.url;
    value["name"] = entry.name;
    // Null first, so the member is present even without a user; indexing a null value by name
    // turns it into an object.
    value["user"] = nullptr;
    if (entry.user) {
      value["user"]["id"] = entry.user->id;
      value["user"]["username"] = entry.user->username;
    }
    file[id] = std::move(value);
  }
  // Text beyond ASCII stays as UTF-8, and invalid bytes are replaced instead of making dump throw.
  return file.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::expected<HubRegister, std::string> parseRegister(std::string_view text) {
  auto damaged = std::unexpected(std::string(kRegisterDamaged));
  if (text.starts_with("\xEF\xBB\xBF")) return damaged;  // the parser would skip it
  ShapeWatch watch;
  // std::ref is needed because the parser copies its callback, and the flag would be set in the
  // copy. The false turns exceptions off; a syntax error gives a discarded value.
  auto parsed = Json::parse(text, std::ref(watch), false);
  if (parsed.is_discarded() || watch.damaged || !parsed.is_object()) return damaged;
  HubRegister hubs;
  for (const auto& [id, value] : parsed.items()) {
    auto entry = entryFrom(value);
    if (!entry) return damaged;
    hubs[id] = std::move(*entry);
  }
  return hubs;
}

// An absent file gives an empty register, but an existing file of zero bytes goes to the parser
// and is damaged.
std::expected<HubRegister, std::string> load_register(const std::filesystem::path& file) {
  auto content = readRegisterFile(file);
  if (!content) return std::unexpected(content.error());
  if (!*content) return HubRegister{};
  return parseRegister(**content);
}

// Takes no lock itself, because changeRegister already holds it when calling.
std::expected<void, std::string> save_register(const std::filesystem::path& file, const HubRegister& hubs) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return std::unexpected("hub register: " + error.message());
  auto written = platform::writeFileAtomically(file, registerText(hubs));
  if (!written) return std::unexpected("hub register: " + written.error());
  return {};
}

std::expected<HubEntry, std::string> register_entry(const std::filesystem::path& file, const std::string& hubId) {
  auto hubs = load_register(file);
  if (!hubs) return std::unexpected(hubs.error());
  auto found = hubs->find(hubId);
  if (found == hubs->end()) return std::unexpected(std::string(kNotRegistered));
  return found->second;
}

// Compares exact text, so the url must already be normalised. No match is an empty optional, not
// an error.
std::expected<std::optional<std::string>, std::string> register_find_address(const std::filesystem::path& file,
                                                                             std::string_view url) {
  auto hubs = load_register(file);
  if (!hubs) return std::unexpected(hubs.error());
  for (const auto& [id, entry] : *hubs)
    if (entry.url == url) return std::optional<std::string>(id);
  return std::optional<std::string>{};
}

// Replaces an existing entry whole, its user included.
std::expected<void, std::string> register_insert_entry(const std::filesystem::path& file, const std::string& hubId,
                                                       HubEntry entry) {
  return changeRegister(file, [&](HubRegister& hubs) -> std::expected<bool, std::string> {
    hubs[hubId] = std::move(entry);
    return true;
  });
}

// The limit applies to the name shown, also when the address stands in for it; the url itself is
// stored uncut.
std::expected<void, std::string> register_add_entry(const HubContext& context, const std::string& hubId,
                                                    std::string_view url, std::string_view name) {
  auto trimmed = net::trimWhiteSpace(name);
  std::string shown(net::firstCharacters(trimmed.empty() ? url : trimmed, kHubNameLimit));
  return register_insert_entry(context.registerPath, hubId, HubEntry{std::string(url), shown, std::nullopt});
}

std::expected<void, std::string> register_remove_entry(const std::filesystem::path& file, const std::string& hubId) {
  return changeRegister(file, [&](HubRegister& hubs) -> std::expected<bool, std::string> {
    return hubs.erase(hubId) > 0;
  });
}

// An empty user signs the hub out. An unknown id is an error and nothing is written.
std::expected<void, std::string> register_set_user(const std::filesystem::path& file, const std::string& hubId,
                                                   std::optional<HubUser> user) {
  return changeRegister(file, [&](HubRegister& hubs) -> std::expected<bool, std::string> {
    auto found = hubs.find(hubId);
    if (found == hubs.end()) return std::unexpected(std::string(kNotRegistered));
    found->second.user = std::move(user);
    return true;
  });
}

// Registers nothing. The resolved addresses serve only as a check here; hub_request_send resolves
// again for its own connection.
std::expected<HubAddressCheck, std::string> check_hub_address(const HubContext& context, std::string_view text) {
  auto address = parse_hub_address(text);
  if (!address) return std::unexpected(address.error());
  if (auto checked = resolve_hub_addresses(*address, context.resolver); !checked)
    return std::unexpected(checked.error());
  auto url = address->text();
  auto existing = register_find_address(context.registerPath, url);
  if (!existing) return std::unexpected(existing.error());
  return HubAddressCheck{url, *existing};
}

// A store that fails is reported as an error, not as a hub that is not linked.
std::expected<HubListEntry, std::string> hub_status_entry(const HubContext& context, const std::string& hubId) {
  auto entry = register_entry(context.registerPath, hubId);
  if (!entry) return std::unexpected(entry.error());
  auto token = read_hub_token(context, hubId, *entry);
  if (!token) return std::unexpected(token.error());
  return HubListEntry{hubId, entry->url, entry->name, token->has_value(), entry->user};
}

// One failing status fails the whole list. Each status loads the file again, so three hubs take
// four loads.
std::expected<std::vector<HubListEntry>, std::string> list_register_entries(const HubContext& context) {
  auto hubs = load_register(context.registerPath);
  if (!hubs) return std::unexpected(hubs.error());
  std::vector<HubListEntry> list;
  for (const auto& [id, entry] : *hubs) {
    auto status = hub_status_entry(context, id);
    if (!status) return std::unexpected(status.error());
    list.push_back(std::move(*status));
  }
  return list;
}

}  // namespace verdalin::hub_client
