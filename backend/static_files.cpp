#include "backend/static_files.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

#include "backend/api.h"
#include "backend/names.h"

namespace bs::backend {
namespace {

namespace fs = std::filesystem;

struct ContentType {
  std::string_view extension;
  std::string_view type;
};
constexpr ContentType kContentTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".css", "text/css; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".ttf", "font/ttf"},
};

HttpResponse NotFound() {
  return Api::Error(404, "not_found", "no such file");
}

// The path's segments decoded, or nothing when one of them could lead elsewhere than the file
// it names: empty, "." or "..", hidden, or holding an encoded slash, backslash or NUL.
std::optional<fs::path> RelativePath(std::string_view target) {
  std::string_view path = target.substr(0, target.find_first_of("?#"));
  if (path.empty() || path.front() != '/') return std::nullopt;
  if (path == "/") return fs::path("index.html");
  fs::path relative;
  path.remove_prefix(1);
  while (true) {
    const std::size_t slash = path.find('/');
    std::optional<std::string> segment = DecodePathSegment(path.substr(0, slash));
    if (!segment || segment->empty() || segment->front() == '.' ||
        segment->find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
      return std::nullopt;
    }
    relative /= *segment;
    if (slash == std::string_view::npos) return relative;
    path.remove_prefix(slash + 1);
  }
}

// The regular file that the path leads to with every link followed, when it is inside the folder.
std::optional<fs::path> FileInside(const fs::path& folder, const fs::path& path) {
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
  auto [end_of_folder, at] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
  if (end_of_folder != folder.end() || at == real.end()) return std::nullopt;
  return real;
}

// Whether the Accept-Encoding field takes gzip (a q of 0 refuses it).
bool TakesGzip(std::string_view accept_encoding) {
  std::string field(accept_encoding);
  std::transform(field.begin(), field.end(), field.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  field.erase(std::remove(field.begin(), field.end(), ' '), field.end());
  std::istringstream items(field);
  for (std::string item; std::getline(items, item, ',');) {
    const std::string coding = item.substr(0, item.find(';'));
    if (coding != "gzip" && coding != "*") continue;
    const std::size_t q = item.find(";q=");
    return q == std::string::npos || std::strtod(item.c_str() + q + 3, nullptr) > 0.0;
  }
  return false;
}

// Size and modification time: a file that changes gets another tag.
std::string EntityTag(const fs::path& file, bool gzip) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  const auto written = fs::last_write_time(file, ec).time_since_epoch();
  std::ostringstream tag;
  tag << '"' << std::hex << size << '-'
      << std::chrono::duration_cast<std::chrono::nanoseconds>(written).count()
      << (gzip ? "-gz" : "") << '"';
  return tag.str();
}

std::optional<std::string> ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

StaticFiles::StaticFiles(const fs::path& folder) : folder_(fs::canonical(folder)) {}

std::string_view StaticFiles::ContentTypeFor(std::string_view name) {
  for (const ContentType& known : kContentTypes) {
    if (name.ends_with(known.extension)) return known.type;
  }
  return "application/octet-stream";
}

HttpResponse StaticFiles::Serve(const HttpRequest& request) const {
  const bool head = request.method == "HEAD";
  if (request.method != "GET" && !head) {
    HttpResponse refused = Api::Error(405, "method_not_allowed", "the page's files take GET");
    refused.headers.emplace_back("Allow", "GET, HEAD");
    return refused;
  }
  std::optional<fs::path> relative = RelativePath(request.target);
  if (!relative) return NotFound();
  std::optional<fs::path> file = FileInside(folder_, folder_ / *relative);
  if (!file) return NotFound();
  // The gzip copy serves only while it is as new as the file it was made from.
  std::optional<fs::path> sent = file;
  bool gzip = false;
  if (TakesGzip(request.accept_encoding)) {
    fs::path packed = *file;
    packed += ".gz";
    std::error_code ec;
    if (std::optional<fs::path> copy = FileInside(folder_, packed);
        copy && fs::last_write_time(*copy, ec) >= fs::last_write_time(*file, ec) && !ec) {
      sent = copy;
      gzip = true;
    }
  }
  HttpResponse response;
  response.content_type = std::string(ContentTypeFor(file->filename().string()));
  const std::string tag = EntityTag(*sent, gzip);
  response.headers.emplace_back("ETag", tag);
  // Every visit asks whether a file changed, so that a rebuilt page reaches players at once;
  // an unchanged one costs a 304 without a body.
  response.headers.emplace_back("Cache-Control", "no-cache");
  response.headers.emplace_back("Vary", "Accept-Encoding");
  if (request.if_none_match == tag) {
    response.status = 304;
    return response;
  }
  std::optional<std::string> bytes = ReadWhole(*sent);
  if (!bytes) return Api::Error(500, "internal", "the file could not be read");
  if (gzip) response.headers.emplace_back("Content-Encoding", "gzip");
  response.body = std::move(*bytes);
  response.head = head;
  return response;
}

}  // namespace bs::backend
