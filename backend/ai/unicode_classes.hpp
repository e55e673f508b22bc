#pragma once

namespace verdalin::ai {

/// A letter or a number of any script.
bool isAlphanumeric(char32_t point);

}  // namespace verdalin::ai
