#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace verdalin::platform::gtk {

/// The scheme the window serves the application's own pages under: "verdalin://localhost/".
inline constexpr std::string_view kAppScheme = "verdalin";
inline constexpr std::string_view kAppOrigin = "verdalin://localhost";
/// The scheme the page loads local files by path under: "asset://localhost/<encoded path>".
inline constexpr std::string_view kAssetScheme = "asset";
inline constexpr std::string_view kAssetBase = "asset://localhost/";

/// The document title by which a pop-out's page asks to be closed.
inline constexpr std::string_view kCloseMarker = "verdalin:close-popout";
/// Run in a pop-out's page when the person closes the window.
inline constexpr std::string_view kUnloadScript = "window.dispatchEvent(new Event('beforeunload'))";
/// The body of an async function run in the main page when the person closes the main
/// window or the session ends. The page writes what is under way and ends the process, or
/// answers "stays" when a write failed; a page that does not listen answers "unheard".
inline constexpr std::string_view kCloseRequestScript = R"(return await new Promise((answer) => {
  const request = new CustomEvent('verdalin:close-requested', { cancelable: true, detail: answer });
  if (window.dispatchEvent(request)) answer('unheard');
});)";
/// The page's answer that keeps the main window open.
inline constexpr std::string_view kCloseStaysAnswer = "stays";

/// A new-window request the main page may make: the path is exactly "/popout.html" on
/// the application's own origin, spelt "verdalin://localhost", "http://verdalin.localhost"
/// or "https://verdalin.localhost"; port, user, query and fragment do not count.
bool isPopoutRequest(std::string_view url);

/// A label of at least 7 characters whose first 7 are "popout-".
bool isPopoutLabel(std::string_view label);

/// The window-state filter: every window but the pop-outs keeps its state.
bool track_window_state(std::string_view label);

std::string popoutLabel(std::uint64_t number);

/// True when the page is served from the application's own origin.
bool isAppOrigin(std::string_view url);

}  // namespace verdalin::platform::gtk
