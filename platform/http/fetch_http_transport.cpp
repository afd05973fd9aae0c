/*
 * Sends requests through Emscripten's fetch API. Start allocates a Pending that owns the texts the
 * fetch points to, links it into the transport's list and passes it as userData. FinishFetch, the
 * callback for success and error alike, turns the result into an outcome, frees the Pending and
 * calls done. The destructor only detaches the entries, so a late callback finds no list and stays
 * silent. Requests that fail the checks are answered inside Start.
 */
#include "platform/http/fetch_http_transport.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http/url.h"

namespace bs {

// One request in flight, linked into its transport's list so that destroying the transport
// can drop the answers still to come.
struct FetchHttpTransport::Pending {
  // The transport's list, or nullptr once the transport is gone.
  Pending** list = nullptr;
  Pending* next = nullptr;
  HttpRequest request;
  HttpTransport::Done done;
  double started_ms = 0.0;
  std::vector<std::string> header_texts;
  // Points into header_texts, which must not change once this is filled.
  std::vector<const char*> header_list;
};

namespace {

// The cast keeps UTF-8 bytes from 0x80 up from looking negative and thus below 0x20. Tabs are
// refused too.
bool IsHeaderSafe(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::optional<HttpError> CheckRequest(const HttpRequest& request) {
  // The method must fit the 32-character requestMethod with its NUL; a longer one would be cut
  // short by the copy in Start.
  if (request.method.empty() || request.method.size() >= 32 || !IsHeaderSafe(request.method) ||
      request.method.find(' ') != std::string::npos) {
    return HttpError{HttpErrorKind::kBadRequest, "unusable method"};
  }
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || !IsHeaderSafe(name) || !IsHeaderSafe(value) ||
        name.find(':') != std::string::npos) {
      return HttpError{HttpErrorKind::kBadRequest, "unusable header"};
    }
  }
  return std::nullopt;
}

HttpHeaders ResponseHeaders(emscripten_fetch_t* fetch) {
  HttpHeaders headers;
  const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  char** unpacked = emscripten_fetch_unpack_response_headers(text.c_str());
  if (unpacked == nullptr) return headers;
  // Emscripten splits the lines at the colon but keeps the spaces and line ends around them.
  auto trimmed = [](std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::string();
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
  };
  // Names and values alternate, and a null pointer ends the array.
  for (char** entry = unpacked; entry[0] != nullptr && entry[1] != nullptr; entry += 2) {
    headers.emplace_back(trimmed(entry[0]), trimmed(entry[1]));
  }
  emscripten_fetch_free_unpacked_response_headers(unpacked);
  return headers;
}

// Walks the links rather than the nodes, so removing the first node updates the transport's own
// first_ without a special case.
void Unlink(FetchHttpTransport::Pending* pending) {
  for (FetchHttpTransport::Pending** link = pending->list; *link != nullptr;
       link = &(*link)->next) {
    if (*link == pending) {
      *link = pending->next;
      return;
    }
  }
}

// Emscripten reports an answer outside 200-299 as an error too; only status 0 brought no answer.
// A dropped request (its transport gone) frees itself without answering.
void FinishFetch(emscripten_fetch_t* fetch) {
  auto* pending = static_cast<FetchHttpTransport::Pending*>(fetch->userData);
  HttpOutcome outcome;
  if (fetch->status == 0) {
    // Status 0 does not say why, so the elapsed time decides: with a 10 s limit, failing after
    // 10.2 s is a timeout, after 3 s a connection error.
    const double elapsed_s = (emscripten_get_now() - pending->started_ms) / 1000.0;
    if (elapsed_s >= pending->request.timeout_seconds) {
      outcome = HttpError{HttpErrorKind::kTimeout, "no answer in time"};
    } else {
      outcome = HttpError{HttpErrorKind::kConnect, "the browser could not reach the address"};
    }
  } else if (fetch->numBytes > pending->request.max_answer_bytes) {
    outcome = HttpError{HttpErrorKind::kTooLarge, "the answer is too large"};
  } else {
    HttpResponse response;
    response.status = fetch->status;
    response.headers = ResponseHeaders(fetch);
    response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    outcome = std::move(response);
  }
  // The headers and body are copied out by now; closing frees the fetch and its data.
  emscripten_fetch_close(fetch);
  HttpTransport::Done done;
  if (pending->list != nullptr) {
    Unlink(pending);
    done = std::move(pending->done);
  }
  delete pending;
  // done runs last, from a local, because it may start another request or destroy the transport.
  if (done) done(std::move(outcome));
}

}  // namespace

FetchHttpTransport::~FetchHttpTransport() {
  // The nodes are not freed here, since their fetches still point to them; FinishFetch does that.
  for (Pending* pending = first_; pending != nullptr; pending = pending->next) {
    pending->list = nullptr;
  }
}

void FetchHttpTransport::Start(HttpRequest request, Done done) {
  if (!ParseUrl(request.url)) {
    done(HttpError{HttpErrorKind::kBadRequest, "not an http:// or https:// address"});
    return;
  }
  if (auto problem = CheckRequest(request)) {
    done(std::move(*problem));
    return;
  }
  auto* pending =
      new Pending{&first_, first_, std::move(request), std::move(done), emscripten_get_now()};
  first_ = pending;
  for (const auto& [name, value] : pending->request.headers) {
    pending->header_texts.push_back(name);
    pending->header_texts.push_back(value);
  }
  // A second pass, because growing header_texts could move the strings and leave earlier pointers
  // dangling.
  for (const std::string& text : pending->header_texts)
    pending->header_list.push_back(text.c_str());
  pending->header_list.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  // The init call has zeroed attr, so the last byte stays NUL.
  std::strncpy(attr.requestMethod, pending->request.method.c_str(), sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(pending->request.timeout_seconds * 1000.0);
  attr.requestHeaders = pending->header_list.data();
  if (!pending->request.body.empty()) {
    // Only the pointer is passed, so the body has to live in pending until FinishFetch.
    attr.requestData = pending->request.body.data();
    attr.requestDataSize = pending->request.body.size();
  }
  attr.userData = pending;
  attr.onsuccess = FinishFetch;
  attr.onerror = FinishFetch;
  emscripten_fetch(&attr, pending->request.url.c_str());
}

}  // namespace bs
