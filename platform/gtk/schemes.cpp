#include "schemes.hpp"

#include <libsoup/soup.h>

#include <filesystem>
#include <string>

#include "gobject_ptr.hpp"
#include "platform/core/asset_access.hpp"
#include "platform/core/embedded_files.hpp"
#include "window_rules.hpp"

namespace verdalin::platform::gtk {
namespace {

struct SoupHeadersFree {
  void operator()(SoupMessageHeaders* headers) const { soup_message_headers_unref(headers); }
};

void refuse(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* message) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, message));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

/// Answers with a stream, its media type and the headers every answer of ours carries;
/// a page answer (one with a policy of its own) carries the page headers too.
void answer(WebKitURISchemeRequest* request, GInputStream* body, gint64 length, const std::string& mimeType,
            int status, const std::string* contentSecurityPolicy, bool page) {
  auto response = adopt(webkit_uri_scheme_response_new(body, length));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), mimeType.c_str());
  std::unique_ptr<SoupMessageHeaders, SoupHeadersFree> headers(soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE));
  soup_message_headers_append(headers.get(), "Content-Type", mimeType.c_str());
  soup_message_headers_append(headers.get(), "X-Content-Type-Options", "nosniff");
  // Module scripts, workers and canvas drawing of our own files need CORS answers.
  soup_message_headers_append(headers.get(), "Access-Control-Allow-Origin", "*");
  if (contentSecurityPolicy)
    soup_message_headers_append(headers.get(), "Content-Security-Policy", contentSecurityPolicy->c_str());
  if (page)
    for (auto [name, value] : kPageAnswerHeaders)
      soup_message_headers_append(headers.get(), std::string(name).c_str(), std::string(value).c_str());
  // The response takes the headers over.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers.release());
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

struct GUriUnref {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};

struct GBytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

void serveAppPage(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<App*>(data);
  std::unique_ptr<GUri, GUriUnref> uri(g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr));
  if (!uri || g_strcmp0(g_uri_get_host(uri.get()), "localhost") != 0)
    return refuse(request, G_IO_ERROR_NOT_FOUND, "not found");

  auto served = serveEmbedded(*app.context().frontend, g_uri_get_path(uri.get()),
                              app.context().config.security.contentSecurityPolicy);
  std::unique_ptr<GBytes, GBytesUnref> bytes(g_bytes_new(served.body.data(), served.body.size()));
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  answer(request, stream.get(), static_cast<gint64>(served.body.size()), served.mimeType, served.status,
         served.contentSecurityPolicy ? &*served.contentSecurityPolicy : nullptr, served.contentSecurityPolicy.has_value());
}

/// "asset://localhost/%2Fhome%2Fann%2Fmedia%2Fa.jpg" → "/home/ann/media/a.jpg".
std::filesystem::path assetPath(WebKitURISchemeRequest* request) {
  std::string_view path = webkit_uri_scheme_request_get_path(request);
  if (path.starts_with('/')) path.remove_prefix(1);
  GCharPtr decoded(g_uri_unescape_string(std::string(path).c_str(), nullptr));
  return decoded ? std::filesystem::path(decoded.get()) : std::filesystem::path();
}

void serveAsset(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<App*>(data);
  auto path = assetPath(request);
  std::error_code error;
  if (path.empty() || !app.assetReadable(path) || !std::filesystem::is_regular_file(path, error))
    return refuse(request, G_IO_ERROR_PERMISSION_DENIED, "asset: the path lies outside the asset scope");
  auto length = std::filesystem::file_size(path, error);
  auto file = adopt(g_file_new_for_path(path.c_str()));
  GError* openError = nullptr;
  auto stream = adopt(g_file_read(file.get(), nullptr, &openError));
  if (!stream || error) {
    GErrorPtr owned(openError);
    return refuse(request, G_IO_ERROR_NOT_FOUND, "asset: the file cannot be read");
  }
  auto mimeType = assetMimeType(path);
  auto policy = assetContentSecurityPolicy(mimeType);
  std::string policyText(policy.value_or(""));
  answer(request, G_INPUT_STREAM(stream.get()), static_cast<gint64>(length), mimeType, 200,
         policy ? &policyText : nullptr, false);
}

}  // namespace

void registerSchemes(WebKitWebContext* context, App& app) {
  auto* security = webkit_web_context_get_security_manager(context);
  for (auto scheme : {kAppScheme, kAssetScheme}) {
    std::string name(scheme);
    webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
  }
  webkit_web_context_register_uri_scheme(context, std::string(kAppScheme).c_str(), serveAppPage, &app, nullptr);
  if (app.context().config.security.assetProtocolEnabled)
    webkit_web_context_register_uri_scheme(context, std::string(kAssetScheme).c_str(), serveAsset, &app, nullptr);
}

}  // namespace verdalin::platform::gtk
