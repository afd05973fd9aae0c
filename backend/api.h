#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/clock.h"
#include "backend/document_cache.h"
#include "backend/http_types.h"
#include "backend/login_throttle.h"
#include "backend/metrics.h"
#include "backend/password_hasher.h"
#include "backend/scoreboards.h"
#include "backend/sessions.h"
#include "backend/storage/storage.h"
#include "backend/top_answer_cache.h"
#include "backend/work_queue.h"

namespace bs::backend {

struct ApiOptions {
  std::string api_key;
  std::string api_secret;
  // The version text as given, or a file whose whole content is the version text.
  std::optional<std::string> version_text;
  std::optional<std::string> version_file;
  // The address of the TLS proxy in front, whose X-Forwarded-For names the client of a login.
  std::optional<std::string> trusted_proxy;
  // The largest top-N answer in bytes: attached documents beyond it are left out.
  std::size_t top_answer_limit = 1 << 20;
  std::size_t document_cache_limit = 16 << 20;
};

// The HTTP JSON API of the backend: routes a request, checks the service credentials and the
// session, validates the body and answers. Fast requests are answered on the calling thread;
// password hashing runs on the slow-work queue and writes to the database on the write queue,
// each answering from there.
class Api {
  struct Call;

 public:
  // Who may call an endpoint: anyone, a service client (X-Api-Key and X-Api-Secret), or a service
  // client with a live session (Authorization: Bearer).
  enum class Access { kAnyone, kService, kSession };

  // One endpoint of the service. Its pattern's {parts} are checked by their names before the
  // handler runs; slow endpoints hash passwords and wait in the bounded slow-work line; endpoints
  // that wait for a database write run on the write threads, so that the I/O threads go on
  // answering reads and health checks meanwhile. The others answer on the I/O thread (score
  // writes hand over to the scoreboards' writer and answer from there).
  struct Endpoint {
    std::string_view method;
    std::string_view pattern;
    HttpResponse (Api::*handler)(Call& call);
    Access access;
    bool slow;
    bool waits_for_writes;
    std::string_view metric;
  };
  static std::span<const Endpoint> Endpoints();
  // Whether the target's path is one of the endpoints' (with any method); a target that does not
  // parse is none of theirs.
  static bool HasRoute(std::string_view target);
  // The endpoints' metric names, in the order of the table.
  static std::vector<std::string> RouteNames();

  struct Parts {
    Storage& storage;
    Scoreboards& scoreboards;
    Sessions& sessions;
    LoginThrottle& throttle;
    const PasswordHasher& hasher;
    Metrics& metrics;
    WorkQueue& slow_work;
    WorkQueue& writes;
    Clock clock;
  };
  Api(ApiOptions options, Parts parts);

  // Another server changed the owner's documents: what is held of them is dropped.
  void DocumentsChanged(std::string_view db, std::string_view collection, std::string_view owner) {
    attached_documents_.Forget(db, collection, owner);
  }

  using Reply = std::function<void(HttpResponse)>;
  void Handle(HttpRequest request, Reply reply);

  // Answers for requests the wire layer refuses before they reach a route.
  static HttpResponse Error(int status, std::string_view code, std::string_view message);

 private:
  HttpResponse Answer(Call& call);
  HttpResponse CreateUser(Call& call);
  HttpResponse Authenticate(Call& call);
  HttpResponse InsertDocument(Call& call);
  HttpResponse QueryDocuments(Call& call);
  HttpResponse UpdateDocument(Call& call);
  HttpResponse SaveScore(Call& call);
  HttpResponse EditScore(Call& call);
  HttpResponse Top(Call& call);
  // The top-N answer, with the documents of the collection attached when one is named.
  nlohmann::json TopJson(const std::vector<RankedScore>& top, const std::optional<std::string>& db,
                         const std::optional<std::string>& collection, std::uint64_t generation);
  HttpResponse Rank(Call& call);
  HttpResponse OpenSave(Call& call);
  HttpResponse ReadSave(Call& call);
  HttpResponse WriteSave(Call& call);
  HttpResponse Event(Call& call);
  HttpResponse HouseAdvert(Call& call);
  HttpResponse Version(Call& call);
  HttpResponse Health(Call& call);
  HttpResponse MetricsText(Call& call);

  void CheckServiceCredentials(const HttpRequest& request) const;
  std::string RequireSession(const HttpRequest& request);
  // ApiError 503 catching_up while the boards may miss other servers' writes.
  void RequireCurrentBoards() const;
  std::string SessionAnswer(const UserRecord& user);

  ApiOptions options_;
  Parts parts_;
  DocumentCache attached_documents_{options_.document_cache_limit};
  // As much again for the written answers of top-N requests.
  TopAnswerCache top_answers_{options_.document_cache_limit};
};

}  // namespace bs::backend
