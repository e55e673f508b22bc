// Taking in the arguments of a large write_file call: a file of 52 MB the page sends
// as Base64 in a JSON body of about 70 MB. Reads the body and decodes the data, without
// the transport or the disk; the median of five runs, in processor time of the thread
// (page faults included) so that other work on the machine does not count. Prints
// "write-file-args: read N ms, decode N ms, total N ms".
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/base64.hpp"
#include "platform/core/canonical_base64.hpp"
#include "platform/core/json.hpp"

namespace {

using namespace verdalin;
constexpr std::size_t kFileBytes = 52 * 1024 * 1024;
constexpr int kRuns = 5;

double threadMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

}  // namespace

int main() {
  std::string file(kFileBytes, '\0');
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>((i * 2654435761u) >> 13);
  // Laid out as the transport holds a body: padding readable after the text.
  std::string body = R"({"path":"/home/user/Documents/scan.tiff","data":")" + platform::encodeBase64(file) + "\"}";
  const std::size_t textSize = body.size();
  body.append(platform::kPageJsonPadding, ' ');

  std::vector<double> reads, decodes, totals;
  for (int run = 0; run < kRuns; ++run) {
    double start = threadMilliseconds();
    auto args = platform::parsePageJson(std::string_view(body.data(), textSize), platform::kPageJsonPadding);
    if (!args) return std::fprintf(stderr, "%s\n", args.error().c_str()), 1;
    double decodeStart = threadMilliseconds();
    auto bytes = platform::decodeCanonicalBase64((*args)["data"].get_ref<const std::string&>());
    if (!bytes) return std::fprintf(stderr, "%s\n", bytes.error().c_str()), 1;
    double end = threadMilliseconds();
    reads.push_back(decodeStart - start);
    decodes.push_back(end - decodeStart);
    totals.push_back(end - start);
    if (bytes->size() != file.size()) return std::fprintf(stderr, "decoded %zu bytes\n", bytes->size()), 1;
  }
  std::printf("write-file-args: read %.0f ms, decode %.0f ms, total %.0f ms\n", median(reads), median(decodes),
              median(totals));
}
