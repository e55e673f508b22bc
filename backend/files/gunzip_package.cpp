/*
 * Inflates a gzip file into an output file through two fixed buffers, so memory use does not grow
 * with the archive. Compressed bytes are read when zlib has used up the last batch, and what one
 * inflate call yields is charged to the caller's budget share before it is written. A failure
 * returns at once and can leave a partial output file behind; unpack_import removes it together
 * with its folder.
 */
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "backend/db/db_error.hpp"
#include "package_unpackers.hpp"

namespace verdalin::files {
namespace {

struct CloseFile {
  void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, CloseFile>;

/// The one owner of a zlib inflate stream.
class GzipReader {
 public:
  GzipReader() { ready_ = inflateInit2(&stream_, kGzipOnly) == Z_OK; }
  ~GzipReader() {
    if (ready_) inflateEnd(&stream_);
  }
  // zlib's internal state points back at this z_stream, and a second owner would also end it
  // twice.
  GzipReader(const GzipReader&) = delete;
  GzipReader& operator=(const GzipReader&) = delete;
  bool ready() const { return ready_; }
  z_stream& stream() { return stream_; }

 private:
  // 15 window bits, plus 16 to read a gzip header and trailer (CRC-32 and length).
  static constexpr int kGzipOnly = 15 + 16;
  // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's own. The
  // zero avail_in also makes the first round of the loop read input.
  z_stream stream_{};
  bool ready_ = false;
};

constexpr std::size_t kCopyBufferBytes = 8192;

std::string systemText() { return std::error_code(errno, std::generic_category()).message(); }

}  // namespace

std::expected<void, std::string> gunzipPackage(const std::filesystem::path& archive,
                                               const std::filesystem::path& output, UnpackBudget::Share& budget) {
  FileHandle in(std::fopen(archive.c_str(), "rbe"));
  if (!in) return std::unexpected(db::ioError(std::error_code(errno, std::generic_category())));
  FileHandle out(std::fopen(output.c_str(), "wbe"));
  if (!out) return std::unexpected(db::ioError(std::error_code(errno, std::generic_category())));
  GzipReader reader;
  if (!reader.ready()) return std::unexpected("unreadable archive: the gzip decoder cannot start");
  auto& stream = reader.stream();

  unsigned char input[kCopyBufferBytes];
  unsigned char buffer[kCopyBufferBytes];
  int code = Z_OK;
  // Only the first member is read: whatever follows its trailer is left alone.
  while (code != Z_STREAM_END) {
    if (stream.avail_in == 0) {
      std::size_t got = std::fread(input, 1, sizeof input, in.get());
      if (got == 0) {
        if (std::ferror(in.get())) return std::unexpected("unreadable archive: " + systemText());
        return std::unexpected("unreadable archive: unexpected end of file");
      }
      stream.next_in = input;
      stream.avail_in = static_cast<uInt>(got);
    }
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    code = inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR means that no progress was possible this round, not that the data is damaged.
    if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
      std::string reason = stream.msg != nullptr ? stream.msg : zError(code);
      return std::unexpected("unreadable archive: " + reason);
    }
    std::size_t produced = sizeof buffer - stream.avail_out;
    if (auto taken = budget.take(produced); !taken) return taken;
    if (std::fwrite(buffer, 1, produced, out.get()) != produced)
      return std::unexpected("unreadable archive: " + systemText());
  }
  // fwrite may only have filled stdio's buffer, and CloseFile drops the result of fclose, so a
  // full disk has to show here.
  if (std::fflush(out.get()) != 0) return std::unexpected("unreadable archive: " + systemText());
  return {};
}

}  // namespace verdalin::files
