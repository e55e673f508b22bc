#pragma once
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace verdalin::platform {

/// One entry of a file picker's type list: "Images" with {"jpg", "png"}.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

/// A native open, save or folder picker.
struct FileDialogRequest {
  enum class Kind { Open, Save } kind = Kind::Open;
  /// Open only: pick folders instead of files.
  bool directory = false;
  bool multiple = false;
  std::string title;
  /// A folder to start in, or (save) a folder and a proposed file name.
  std::string defaultPath;
  std::vector<FileFilter> filters;
};

/// The chosen paths; empty when the person cancelled.
using FileDialogAnswer = std::function<void(std::expected<std::vector<std::string>, std::string>)>;

/// A native message box.
struct MessageRequest {
  enum class Kind { Info, Warning, Error } kind = Kind::Info;
  std::string title;
  std::string message;
  /// True: OK and Cancel; false: OK only.
  bool withCancel = false;
};

/// True when the person chose OK.
using MessageAnswer = std::function<void(std::expected<bool, std::string>)>;

/// One monitor's area in logical pixels of the desktop.
struct Monitor {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  double scaleFactor = 1;
};

/// What the page may ask about one of its windows; sizes and positions in physical pixels.
struct WindowFacts {
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
  int innerWidth = 0, innerHeight = 0;
  double scaleFactor = 1;
  bool maximized = false, fullscreen = false, focused = false, visible = false, decorated = true, resizable = true,
       minimized = false;
};

}  // namespace verdalin::platform
