/*
 * Runs fetch_link_preview against a real HTTP server on the loopback address and checks both the
 * returned fields and the files left in a scratch tree. Each fixture test gets its own
 * PreviewServer, whose routes imitate redirects, wrong types, oversized bodies and stalls.
 * Loopback addresses are normally refused, so SetUp allows them and shortens the time limit; both
 * settings are global, and TearDown puts them back. The refusal tests at the end use no server and
 * run under the normal rules.
 */
#include "link_preview.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend/net/local_addresses.hpp"
#include "backend/net/stand_in_server.hpp"
#include "platform/core/scratch_folder.hpp"
#include "platform/core/sha256.hpp"

namespace verdalin::files {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Most significant byte first, as PNG stores its numbers: 640 is 0x0280 and gives the bytes 00 00
// 02 80.
std::string bigEndian32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}

// Only the start of a PNG: the signature and an IHDR chunk, which holds the size. The 13 is that
// chunk's data length: four bytes of width, four of height and the five that follow. What comes
// after is filler, so this suits code that reads the size but does not decode the picture.
std::string pngOf(std::uint32_t width, std::uint32_t height) {
  // The explicit lengths matter for the five-byte piece: without one, the string would end at its
  // first zero byte, after two.
  return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + "IHDR" + bigEndian32(width) + bigEndian32(height) +
         std::string("\x08\x06\0\0\0", 5) + "rest of the picture";
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Each tag tests a rule: the og: values must win over the plain title and description, entities
// must be decoded, and outer spaces trimmed. The image address is relative and holds "&amp;", so
// it needs both resolving and decoding.
constexpr std::string_view kPage = R"(<!doctype html><html><head>
<title>Ignored &amp; unused</title>
<meta property="og:title" content="Kerk van Oosterend &amp; toren">
<meta name="description" content="Plain description">
<meta property="og:description" content=" De kerk in 1890 ">
<meta property="og:image" content="/pictures/tower.png?size=large&amp;v=2">
</head><body>Hallo</body></html>)";

/// A web server on 127.0.0.1 with the pages these tests need.
class PreviewServer {
 public:
  // All routes are registered before the server starts. The picture is captured by copy, because
  // the local variable is gone by the time a request arrives.
  PreviewServer() {
    const auto png = pngOf(640, 480);
    http_.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kPage), "text/html; charset=utf-8");
    });
    http_.server().Get("/pictures/tower.png", [png](const httplib::Request& req, httplib::Response& res) {
      // Left undecoded, "&amp;v=2" would arrive as a parameter named "amp;v", and the 400 would
      // leave the preview without an image. The user agent is checked the same way.
      if (req.get_param_value("v") != "2" || req.get_header_value("User-Agent") != "Verdalin/0.1 (link preview)")
        return void(res.status = 400);
      res.set_content(png, "image/png");
    });
    // The number is how many redirects remain: /hop/2 leads to /hop/1, then to /hop/0, which
    // serves the page.
    http_.server().Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      auto left = std::stoi(req.matches[1]);
      if (left == 0) return res.set_content(std::string(kPage), "text/html");
      res.status = 302;
      res.set_header("Location", "../hop/" + std::to_string(left - 1));  // relative to this hop
    });
    // Sends the client wherever the "to" parameter says, so a test can choose the target of the
    // hop.
    http_.server().Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 301;
      res.set_header("Location", req.get_param_value("to"));
    });
    http_.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("<title>Not found</title>", "text/html");
    });
    // The single byte E9 is an accented e in windows-1252 but is not valid UTF-8 before a space.
    http_.server().Get("/latin1", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<title>Caf\xE9 de Kroon</title>", "text/html; charset=windows-1252");
    });
    http_.server().Get("/data", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"title": "no"})", "application/json");
    });
    http_.server().Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      std::string page = R"(<meta property="og:title" content="Big">)";
      // Twice the page cap, with the title at the very start, so it falls inside the part that is
      // read.
      page.resize(3'000'000, 'x');
      res.set_content(page, "text/html");
    });
    http_.server().Get("/with-image", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(R"(<meta property="og:title" content="Pictured"><meta property="og:image" content=")" +
                          req.get_param_value("image") + R"(">)",
                      "text/html");
    });
    // The body has exactly the requested number of bytes and an announced length. Its content is
    // no real picture, as only the size counts.
    http_.server().Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'i'), "image/gif");
    });
    http_.server().Get(R"(/unannounced-bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      auto size = std::stoul(req.matches[1]);
      // A chunked answer carries no Content-Length, so the client learns the size only by reading.
      res.set_chunked_content_provider("image/png", [size](std::size_t offset, httplib::DataSink& sink) {
        // Called again with the bytes sent so far as offset. For 8000001 bytes that makes 122
        // pieces of 65536 and a last one of 4609.
        std::string piece(std::min<std::size_t>(size - offset, 65'536), 'i');
        sink.write(piece.data(), piece.size());
        if (offset + piece.size() == size) sink.done();
        return true;
      });
    });
    // Stalls before anything is sent, so the client waits for the head.
    http_.server().Get("/slow-head", [this](const httplib::Request&, httplib::Response& res) {
      waitForStop(5s);
      res.set_content(std::string(kPage), "text/html");
    });
    // Sends the head and seven bytes of body, then stalls, so the time limit strikes during the
    // body.
    http_.server().Get("/slow-body", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/html", [this](std::size_t, httplib::DataSink& sink) {
        sink.write("<title>", 7);
        waitForStop(5s);
        sink.done();
        return true;
      });
    });
    http_.start();
  }
  // Runs before the members are destroyed, so stalled handlers see the flag at their next 20 ms
  // check and return while the server shuts down.
  ~PreviewServer() { stopping_ = true; }

  std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return "http://" + host + ":" + std::to_string(http_.port()) + path;
  }

 private:
  // Handlers that stall do so only until the test ends, so the run stays short.
  void waitForStop(std::chrono::milliseconds most) {
    for (auto waited = 0ms; waited < most && !stopping_; waited += 20ms) std::this_thread::sleep_for(20ms);
  }

  // Atomic because the test's thread sets it while handler threads read it.
  std::atomic<bool> stopping_{false};
  net::HttpStandIn http_;  // last: it stops before what its handlers use goes
};

class LinkPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    net::setLoopbackAllowedForTests(true);
    // Roomy for the large pages on a loaded machine; the slow-server test shortens it.
    setLinkPreviewTimeLimitForTests(5s);
  }
  // Both settings outlive the fixture, so the normal values must return here, or later tests would
  // run with loopback allowed.
  void TearDown() override {
    net::setLoopbackAllowedForTests(false);
    setLinkPreviewTimeLimitForTests(12s);
  }
  std::expected<LinkPreview, std::string> fetch(const std::string& path, const std::string& linkId = "L1") {
    return fetch_link_preview(tree_.path().string(), linkId, server_.url(path));
  }
  fs::path media(const std::string& name) const { return tree_.path() / "media" / name; }

  verdalin::testing::ScratchFolder tree_;
  PreviewServer server_;
};

// For answers where no page was reached. Even the status is unset, which sets them apart from a
// page that answered 404.
void expectNothing(const LinkPreview& preview) {
  EXPECT_EQ(preview.status, std::nullopt);
  EXPECT_EQ(preview.title, std::nullopt);
  EXPECT_EQ(preview.description, std::nullopt);
  EXPECT_EQ(preview.imageFile, std::nullopt);
}

TEST_F(LinkPreviewTest, ReadsTitleDescriptionAndStoresTheImage) {
  auto preview = fetch("/page", "0190a1b2-link");
  ASSERT_TRUE(preview) << preview.error();
  EXPECT_EQ(preview->status, 200);
  EXPECT_EQ(preview->title, "Kerk van Oosterend & toren");
  EXPECT_EQ(preview->description, "De kerk in 1890");
  EXPECT_EQ(preview->imageFile, "link-0190a1b2-link.png");
  EXPECT_EQ(preview->imageMime, "image/png");
  EXPECT_EQ(preview->imageWidth, 640u);
  EXPECT_EQ(preview->imageHeight, 480u);
  auto stored = readAll(media("link-0190a1b2-link.png"));
  // The picture must reach the disk byte for byte, since the hash below is compared with that of
  // the stored file.
  EXPECT_EQ(stored, pngOf(640, 480));
  EXPECT_EQ(preview->imageHash, platform::sha256Hex(stored));

  // The conversion goes through to_json.
  platform::Json json = *preview;
  EXPECT_EQ(json["status"], 200);
  EXPECT_TRUE(json["imageFile"].is_string());
}

// /hop/5 reaches the page on its fifth redirect. /hop/6 would need a sixth, and giving up there is
// an empty answer, not an error.
TEST_F(LinkPreviewTest, FollowsFiveRedirectsButNotSix) {
  auto five = fetch("/hop/5");
  ASSERT_TRUE(five) << five.error();
  EXPECT_EQ(five->title, "Kerk van Oosterend & toren");
  auto six = fetch("/hop/6");
  ASSERT_TRUE(six) << six.error();
  expectNothing(*six);
}

TEST_F(LinkPreviewTest, ARedirectToARefusedAddressOrSchemeAnswersNothing) {
  // "localhost" leads back to this very server, so only the check of the hop stops it.
  for (std::string target : {server_.url("/page", "localhost"), std::string("http://10.0.0.1/"),
                             std::string("http://169.254.169.254/latest/meta-data/"),
                             std::string("http://[::ffff:192.168.1.1]/"), std::string("ftp://example.org/page"),
                             std::string("file:///etc/passwd")}) {
    // Encoded so that the target's own punctuation arrives as part of the one "to" parameter.
    auto preview = fetch("/redirect?to=" + httplib::detail::encode_query_param(target));
    // A refused hop gives an empty answer, whereas the same address given directly is an error, as
    // RefuseBeforeFetching shows.
    ASSERT_TRUE(preview) << target << ": " << preview.error();
    expectNothing(*preview);
  }
}

TEST_F(LinkPreviewTest, ConnectsOnlyToTheAddressThatWasChecked) {
  // No resolver knows this name: the page is reached only because the request is
  // pinned to the checked address instead of looking the name up again.
  net::setNameForTests("pinned.example", {"127.0.0.1"});
  auto preview = fetch_link_preview(tree_.path().string(), "L1", server_.url("/page", "pinned.example"));
  // Reset before the ASSERT, which leaves the test on failure and would otherwise keep the name
  // set for later tests.
  net::setNameForTests("pinned.example", {});
  ASSERT_TRUE(preview) << preview.error();
  EXPECT_EQ(preview->title, "Kerk van Oosterend & toren");
}

TEST_F(LinkPreviewTest, ReleaseRulesRefuseTheLoopbackPage) {
  net::setLoopbackAllowedForTests(false);
  auto preview = fetch("/page");
  ASSERT_FALSE(preview);
  EXPECT_EQ(preview.error(), "local addresses cannot be checked");
  // The address is refused before any folder is made, so the tree stays untouched.
  EXPECT_FALSE(fs::exists(tree_.path() / "media"));
}

// The 404 page does have a title, but only successful HTML pages are parsed, so just the status
// comes back.
TEST_F(LinkPreviewTest, AnswersOnlyTheStatusOfMissingAndNonHtmlPages) {
  auto missing = fetch("/missing");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->title, std::nullopt);
  auto data = fetch("/data");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->status, 200);
  EXPECT_EQ(data->title, std::nullopt);
}

TEST_F(LinkPreviewTest, ReadsEveryPageAsUtf8) {
  auto preview = fetch("/latin1");
  ASSERT_TRUE(preview) << preview.error();
  // The lone byte E9 becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD. The
  // charset in the header is not applied.
  EXPECT_EQ(preview->title, "Caf\xEF\xBF\xBD de Kroon");
}

// An oversized page is cut, not rejected, unlike an oversized image.
TEST_F(LinkPreviewTest, ReadsOnlyTheStartOfAPageOverTheCap) {
  auto preview = fetch("/huge");
  ASSERT_TRUE(preview) << preview.error();
  EXPECT_EQ(preview->status, 200);
  EXPECT_EQ(preview->title, "Big");
}

// The cap is inclusive: 8000000 bytes are stored, one more is not. An image left out never costs
// the preview its title.
TEST_F(LinkPreviewTest, KeepsImagesUpToTheCapAndLeavesLargerOnesOut) {
  auto atCap = fetch("/with-image?image=/bytes/8000000");
  ASSERT_TRUE(atCap) << atCap.error();
  EXPECT_EQ(atCap->imageFile, "link-L1.gif");
  EXPECT_EQ(fs::file_size(media("link-L1.gif")), 8'000'000u);

  // A new link id for each fetch, so that a file stored by an earlier one cannot blur the check
  // for a missing file.
  auto overCap = fetch("/with-image?image=/bytes/8000001", "L2");
  ASSERT_TRUE(overCap) << overCap.error();
  EXPECT_EQ(overCap->title, "Pictured");
  EXPECT_EQ(overCap->imageFile, std::nullopt);
  EXPECT_FALSE(fs::exists(media("link-L2.gif")));

  // Without a length in the head, reading stops once the bytes pass the cap.
  auto unannounced = fetch("/with-image?image=/unannounced-bytes/8000001", "L4");
  ASSERT_TRUE(unannounced) << unannounced.error();
  EXPECT_EQ(unannounced->imageFile, std::nullopt);
  EXPECT_FALSE(fs::exists(media("link-L4.png")));

  // The address rule covers the image too, but here a refusal only drops the image.
  auto local = fetch("/with-image?image=http://192.168.0.1/a.png", "L3");
  ASSERT_TRUE(local) << local.error();
  EXPECT_EQ(local->title, "Pictured");
  EXPECT_EQ(local->imageFile, std::nullopt);
}

TEST_F(LinkPreviewTest, GivesUpOnSlowServersWithinTheTimeLimit) {
  setLinkPreviewTimeLimitForTests(500ms);
  auto start = std::chrono::steady_clock::now();
  auto noHead = fetch("/slow-head");
  ASSERT_TRUE(noHead) << noHead.error();
  expectNothing(*noHead);

  // Once a head has arrived, running out of time is an error; without a head, as above, the answer
  // is merely empty.
  auto stalledBody = fetch("/slow-body");
  ASSERT_FALSE(stalledBody);
  EXPECT_TRUE(stalledBody.error().starts_with("timeout: ")) << stalledBody.error();
  // Far below the servers' own five-second stall: the time limit cut both off.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST_F(LinkPreviewTest, IgnoresAnEnvironmentProxy) {
  ::setenv("http_proxy", "http://10.255.255.1:3128", 1);
  ::setenv("HTTP_PROXY", "http://10.255.255.1:3128", 1);
  // Had the proxy been used, the request would not have reached this server. The variables belong
  // to the whole process, so they are cleared before the ASSERT can leave the test.
  auto preview = fetch("/page");
  ::unsetenv("http_proxy");
  ::unsetenv("HTTP_PROXY");
  ASSERT_TRUE(preview) << preview.error();
  EXPECT_EQ(preview->title, "Kerk van Oosterend & toren");
}

TEST_F(LinkPreviewTest, ReportsAnUnwritableMediaFolder) {
  // The temporary stream closes at the end of the statement, so the file is in place before the
  // fetch. Creating the folder then fails, which happens only after page and image were fetched.
  std::ofstream(tree_.path() / "media") << "a file where the folder belongs";
  auto preview = fetch("/page");
  ASSERT_FALSE(preview);
  EXPECT_TRUE(preview.error().starts_with("io error: ")) << preview.error();
}

// Uses no fixture, so loopback addresses are refused here as in normal use.
TEST(LinkPreviewRefusals, RefuseBeforeFetching) {
  verdalin::testing::ScratchFolder tree;
  // Turns either outcome into text, so an unexpected success shows up as "answered" in the failure
  // message.
  auto refusal = [&](const std::string& linkId, const std::string& url) {
    auto answer = fetch_link_preview(tree.path().string(), linkId, url);
    return answer ? std::string("answered") : answer.error();
  };
  // The id is checked first, so the outside address beside it is never contacted.
  for (const char* id : {"", "a/b", "a\\b", ".", ".."})
    EXPECT_EQ(refusal(id, "http://example.org/"), "invalid link id") << id;
  for (const char* url : {"ftp://example.org/", "file:///etc/passwd", "gopher://example.org/", "javascript:alert(1)"})
    EXPECT_EQ(refusal("L", url), "only http(s) links can be checked") << url;
  for (const char* url :
       {"http://127.0.0.1/", "http://127.0.0.2/", "http://10.1.2.3/", "http://172.31.255.255/", "http://192.168.0.1/",
        "http://169.254.169.254/latest/meta-data/", "http://0.0.0.0/", "http://0.1.2.3/", "http://100.64.0.1/",
        "http://224.0.0.1/", "http://255.255.255.255/", "http://[::1]/", "http://[fd12::1]/", "http://[fe80::1]/",
        "http://[::ffff:10.0.0.1]/", "http://[::ffff:127.0.0.1]/", "HTTP://LOCALHOST/", "http://localhost./",
        "https://printer.local/", "http://dev.localhost:8080/", "http://metadata.google.internal/",
        "http://2130706433/", "http://0x7f.1/", "http://no-such-host.invalid/"})
    EXPECT_EQ(refusal("L", url), "local addresses cannot be checked") << url;
  EXPECT_EQ(refusal("L", "not a url"), refusal("L", "not a url"));
  EXPECT_NE(refusal("L", "not a url"), "answered");
}

}  // namespace
}  // namespace verdalin::files
