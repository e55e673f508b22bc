#pragma once
#include <cstdint>
#include <expected>
#include <string>

#include "backend/maps/online_state.hpp"
#include "platform/core/app.hpp"
#include "platform/core/command_answer.hpp"

namespace verdalin::online_tiles {

/// One vector tile of the online street map, from the cache or the service, unpacked
/// and with the "land" layer appended; zero bytes where the service has no tile.
std::expected<platform::Bytes, std::string> map_online_tile(const platform::App& app, maps::OnlineState& state,
                                                            std::uint32_t z, std::uint32_t x, std::uint32_t y);

}  // namespace verdalin::online_tiles
