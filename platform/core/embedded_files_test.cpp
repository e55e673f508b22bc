/*
 * Checks the lookup and the page policy of serveEmbedded against small tables that TableBuilder
 * compresses on the spot, and then the table built into the program. The small-table tests fill a
 * builder, request a URL path and compare status, body, type or policy. A builder has to live as
 * long as its table is used, since the entries are views into its storage.
 */
#include "platform/core/embedded_files.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <list>

namespace verdalin::platform {
namespace {

// Has no frame-ancestors directive, so pages are expected to gain one.
constexpr std::string_view kPolicy = "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'";

/// A table built the way the build step builds it: Brotli bodies under exact paths.
class TableBuilder {
 public:
  TableBuilder& file(std::string path, std::string_view plain) {
    // Goes into the encoder as the room available and comes out as the length written. The body is
    // cut to that length before a view of it is stored.
    std::size_t size = BrotliEncoderMaxCompressedSize(plain.size()) + 16;
    auto& body = bodies_.emplace_back(size);
    BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, plain.size(), reinterpret_cast<const std::uint8_t*>(plain.data()),
                          &size, body.data());
    body.resize(size);
    auto& name = paths_.emplace_back(std::move(path));
    table_.files.emplace(name, EmbeddedFile{name, {body.data(), body.size()}});
    return *this;
  }
  EmbeddedFileTable& table() { return table_; }

 private:
  // Lists, because their elements stay in place as more are added. The table's entries point into
  // them, and a growing vector could move short strings and leave the views dangling.
  std::list<std::string> paths_;
  std::list<Bytes> bodies_;
  EmbeddedFileTable table_;
};

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct LookupCase {
  const char* name;
  const char* url;
  const char* servedBody;
};

class EmbeddedLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(EmbeddedLookup, FallsBackThroughHtmlThenIndexThenTheApplicationPage) {
  TableBuilder builder;
  // The bodies differ, so the text alone shows which file was found.
  builder.file("/index.html", "app page")
      .file("/popout.html", "popout page")
      .file("/docs/index.html", "docs page")
      .file("/assets/a b.js", "script");
  auto served = serveEmbedded(builder.table(), GetParam().url, kPolicy);
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(text(served.body), GetParam().servedBody);
}

// "/popout/" loses its slash and then matches with ".html"; "/docs" misses both as it stands and
// with ".html" before its index page is found.
INSTANTIATE_TEST_SUITE_P(Paths, EmbeddedLookup,
                         ::testing::Values(LookupCase{"root", "/", "app page"},
                                           LookupCase{"exact", "/popout.html", "popout page"},
                                           LookupCase{"withoutHtml", "/popout", "popout page"},
                                           LookupCase{"trailingSlash", "/popout/", "popout page"},
                                           LookupCase{"folderIndex", "/docs", "docs page"},
                                           LookupCase{"percentDecoded", "/assets/a%20b.js", "script"},
                                           LookupCase{"queryIgnored", "/popout.html?x=1", "popout page"},
                                           LookupCase{"unknownDeepPath", "/persons/123/edit", "app page"}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST(EmbeddedFiles, PagesCarryThePolicyWithEveryScriptHashAndNoFramingScriptsCarryNone) {
  TableBuilder builder;
  builder.file("/index.html", "<html>").file("/assets/app.js", "code");
  auto& table = builder.table();
  table.scriptHashes = {"'sha256-AAA='", "'sha256-BBB='"};
  // The page has no inline hashes of its own, so only the two table-wide ones appear in the
  // policy.
  table.pageHashes["/index.html"] = {};

  auto page = serveEmbedded(table, "/", kPolicy);
  ASSERT_TRUE(page.contentSecurityPolicy.has_value());
  EXPECT_EQ(*page.contentSecurityPolicy,
            "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='; style-src 'self' 'unsafe-inline'; "
            "frame-ancestors 'none'");
  EXPECT_EQ(page.mimeType, "text/html");

  auto script = serveEmbedded(table, "/assets/app.js", kPolicy);
  EXPECT_FALSE(script.contentSecurityPolicy.has_value());
  EXPECT_EQ(script.mimeType, "text/javascript");
}

TEST(EmbeddedFiles, WithoutAnApplicationPageAnUnknownPathIsNotFound) {
  TableBuilder builder;
  builder.file("/favicon.png", "png");
  EXPECT_EQ(serveEmbedded(builder.table(), "/nothing", kPolicy).status, 404);
}

TEST(EmbeddedFiles, TheBuiltInTableHoldsTheApplicationPageAndAHashPerScript) {
  const auto& table = builtInFrontend();
  // Reading also unpacks, so a value here means that the stored stream is complete.
  ASSERT_TRUE(table.read("/index.html").has_value());
  ASSERT_TRUE(table.read("/popout.html").has_value());
  std::size_t scripts = 0;
  for (const auto& [path, file] : table.files)
    if (path.ends_with(".js") || path.ends_with(".mjs")) ++scripts;
  // Two scripts with the same content must each keep their hash, or the counts would differ.
  EXPECT_EQ(table.scriptHashes.size(), scripts);
  EXPECT_TRUE(std::is_sorted(table.scriptHashes.begin(), table.scriptHashes.end()));
  // A SHA-256 hash has 32 bytes: ten groups of three leave two over, so its Base64 text ends in
  // one equals sign.
  for (const auto& hash : table.scriptHashes) EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("='"));
}

}  // namespace
}  // namespace verdalin::platform
