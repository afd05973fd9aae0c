/*
 * Finds answer headers without regard to letter case and gives short texts for the error kinds.
 */
#include "platform/http/http_types.h"

#include <algorithm>
#include <cctype>

namespace bs {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower takes only EOF or values in unsigned char's range; a plain char from 0x80 up
           // may be negative, so it is cast first.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameLetters(key, name)) return value;
  }
  return {};
}

std::string_view ToString(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::kBadRequest:
      return "bad request";
    case HttpErrorKind::kConnect:
      return "cannot connect";
    case HttpErrorKind::kTls:
      return "secure connection failed";
    case HttpErrorKind::kTimeout:
      return "timed out";
    case HttpErrorKind::kTooLarge:
      return "answer too large";
    case HttpErrorKind::kProtocol:
      return "not an HTTP answer";
    case HttpErrorKind::kShutdown:
      return "client stopped";
  }
  // Reached only by a value that is none of the enumerators, such as one made by a cast.
  return "unknown";
}

}  // namespace bs
