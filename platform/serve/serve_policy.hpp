#pragma once
#include <string>
#include <string_view>

namespace verdalin::platform {

/// The page's content security policy as serve mode sends it. Serve mode hands out
/// files from the page's own origin (/asset), which the window's policy admits for
/// images and media but not for frames, where a PDF is shown; so `frame-src` also
/// gets 'self'. A policy without `frame-src` is returned unchanged.
std::string servedContentSecurityPolicy(std::string_view policy);

}  // namespace verdalin::platform
