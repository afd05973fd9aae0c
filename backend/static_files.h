#pragma once
// The game's web page served from the folder it was built into, for players who open it in a
// phone's browser: GET and HEAD of the folder's files with their content types, the gzip copy
// beside a file (name.gz, written by the page's build) when the browser takes gzip, and an ETag
// so that a page opened again costs a 304. No path leaves the folder: dot segments, encoded
// slashes and symbolic links that lead out all answer 404.

#include <filesystem>
#include <string>
#include <string_view>

#include "backend/http_types.h"

namespace bs::backend {

class StaticFiles {
 public:
  // The folder must exist; it is read anew at every request, so a rebuilt page is served at once.
  explicit StaticFiles(const std::filesystem::path& folder);

  HttpResponse Serve(const HttpRequest& request) const;

  // "text/html; charset=utf-8" for a name ending in .html, ...; application/octet-stream for
  // names it does not know.
  static std::string_view ContentTypeFor(std::string_view name);

 private:
  std::filesystem::path folder_;
};

}  // namespace bs::backend
