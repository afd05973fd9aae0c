/*
 * Answers the HTTP requests of a game service: accounts, sessions, documents, score boards, saved
 * games, events and house adverts. Handle finds the request's row in the endpoint table and runs
 * Answer at once or through one of two bounded queues. Answer checks the credentials, the path and
 * the session before it calls the row's handler, and turns exceptions into error answers. Score
 * writes return kAnswerLater and reply when the scoreboards report back. Document writes forget
 * the cached documents that Top attaches to its scores, so they must keep doing so after the
 * storage call.
 */
#include "backend/api.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "backend/api_error.h"
#include "backend/board_period.h"
#include "backend/client_address.h"
#include "backend/names.h"
#include "backend/router.h"
#include "backend/score_answer.h"

namespace bs::backend {
namespace {

using nlohmann::json;

constexpr std::int64_t kMaxScore = 9007199254740991;  // whole numbers a double holds exactly
// Lies below kMaxScore, so the whole range also passes WholeField's check on numbers in floating
// form.
constexpr std::int64_t kMaxPlayedTimeMs = 1'000'000'000'000'000;
constexpr std::size_t kMaxPassword = 1024;
constexpr std::size_t kMaxDescription = 1000;
constexpr int kDocumentsPerScore = 20;
// The largest n that Top takes, and also the divisor that gives one score its share of
// top_answer_limit: raising it shrinks what is read per score.
constexpr int kMaxTopCount = 100;
constexpr std::size_t kMaxWaitingLogins = 1024;
// Writes waiting for a write thread; beyond this the server answers that it is busy.
constexpr std::size_t kMaxWaitingWrites = 1024;
// The status of an answer that a handler gives later through the call's reply.
constexpr int kAnswerLater = 0;

void LogLine(const std::string& line) {
  // The line is an argument and not the format, so a percent sign in a user name or an error text
  // prints as it is.
  std::fprintf(stderr, "backend: %s\n", line.c_str());
}

HttpResponse JsonAnswer(int status, const json& body) {
  HttpResponse response;
  response.status = status;
  // Every text here came through a JSON parser or a name check; replacing instead of throwing
  // keeps a surprise from ever ending a writer or an I/O thread.
  response.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
  return response;
}

json DocumentJson(const DocumentRecord& d) {
  // The id goes out as text because a JSON reader that keeps numbers as doubles would lose digits
  // of a 64-bit id above 9007199254740991.
  return {{"id", std::to_string(d.id)},
          {"db", d.db},
          {"collection", d.collection},
          {"owner", d.owner},
          {"document", d.text},
          {"created_at", FormatUtc(d.created_at_ms)},
          {"updated_at", FormatUtc(d.updated_at_ms)}};
}

json SaveJson(const SaveRecord& s, bool with_data) {
  json out = {{"player", s.player},
              {"name", s.name},
              {"played_time_ms", s.played_time_ms},
              {"description", s.description},
              {"created_at", FormatUtc(s.created_at_ms)},
              {"updated_at", FormatUtc(s.updated_at_ms)}};
  if (with_data) out["data"] = s.data;
  return out;
}

// Builds the error and leaves the throw to the caller, so the compiler sees where the flow ends.
// Invalid("score", "is missing") gives a 400 whose message is the quoted field name followed by
// "is missing".
ApiError Invalid(const std::string& field, const std::string& why) {
  return {400, "invalid_field", "\"" + field + "\" " + why};
}

// Returns a reference into body, so body must outlive it. A field that is present as null is found
// here and refused later by the caller's type check.
const json& Field(const json& body, const std::string& name) {
  auto found = body.find(name);
  if (found == body.end()) throw Invalid(name, "is missing");
  return *found;
}

std::string TextField(const json& body, const std::string& name) {
  const json& value = Field(body, name);
  if (!value.is_string()) throw Invalid(name, "must be a text");
  return value.get<std::string>();
}

// Whole numbers, also when a client sends them in floating form (4000.0).
std::int64_t WholeField(const json& value, const std::string& name, std::int64_t low,
                        std::int64_t high) {
  std::int64_t number = 0;
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    // Compared while still unsigned: a value above the signed range would turn negative in the
    // cast and could slip past the check at the end. This needs high to be zero or more.
    if (u > static_cast<std::uint64_t>(high)) throw Invalid(name, "is out of range");
    number = static_cast<std::int64_t>(u);
  } else if (value.is_number_integer()) {
    number = value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    double d = value.get<double>();
    // 4000.0 equals its truncation and passes, 4000.5 does not. The bound on the size comes before
    // the cast because casting a double that the integer type cannot hold is undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > static_cast<double>(kMaxScore)) {
      throw Invalid(name, "must be a whole number");
    }
    number = static_cast<std::int64_t>(d);
  } else {
    throw Invalid(name, "must be a whole number");
  }
  if (number < low || number > high) throw Invalid(name, "is out of range");
  return number;
}

// Reads a query number made of digits alone, so a sign or a space is refused. The limit of nine
// digits keeps std::stoi from overflowing, as 999999999 fits an int; it counts leading zeros too.
// The fallback is returned without a range check.
int QueryNumber(const std::map<std::string, std::string>& query, const std::string& name,
                int fallback, int low, int high) {
  auto found = query.find(name);
  if (found == query.end()) return fallback;
  const std::string& text = found->second;
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    throw Invalid(name, "must be a whole number");
  }
  int number = std::stoi(text);
  if (number < low || number > high) throw Invalid(name, "is out of range");
  return number;
}

// sodium_memcmp reads the same number of bytes from both sides, so the sizes must match first. Its
// time does not depend on where the texts differ, which an ordinary comparison would give away.
bool SameSecret(const std::string& given, const std::string& expected) {
  return given.size() == expected.size() &&
         sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

}  // namespace

// One request on its way through the service. Handle shares it with the queued work, so it lives
// until the handler has returned, and handlers may keep references into path, query and user until
// then, but not in anything that runs later.
struct Api::Call {
  HttpRequest request;
  const Endpoint* endpoint = nullptr;
  std::vector<std::string> path;
  std::map<std::string, std::string> query;
  std::string user;  // the session's user, on endpoints for a session
  Api::Reply reply;  // for handlers that answer later

  json Body() const {
    // Parsing with exceptions off gives a discarded value for bad JSON, so both kinds of bad body
    // end in the same 400. Field relies on the result being an object. The body is parsed anew at
    // each call, so handlers keep the result.
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
      throw ApiError{400, "malformed_json", "the body must be a JSON object"};
    }
    return body;
  }
};

Api::Api(ApiOptions options, Parts parts) : options_(std::move(options)), parts_(parts) {}

HttpResponse Api::Error(int status, std::string_view code, std::string_view message) {
  return JsonAnswer(status, {{"error", {{"code", code}, {"message", message}}}});
}

// Each endpoint of the service, one row each, in the order the metrics list them.
std::span<const Api::Endpoint> Api::Endpoints() {
  using enum Access;
  // Names for the two flags of a row. Slow rows go to slow_work and rows that wait for a write go
  // to writes; slow wins when both are set, as for create_user. Score writes are marked kAnswers
  // because their handlers return without waiting and reply later.
  constexpr bool kSlow = true;
  constexpr bool kFast = false;
  constexpr bool kWaits = true;
  constexpr bool kAnswers = false;
  // A row's position is its index in the metrics, and RouteNames lists the names in the same
  // order. The table is static because calls keep pointers into it.
  static const Endpoint kEndpoints[] = {
      {"POST", "/v1/users", &Api::CreateUser, kService, kSlow, kWaits, "create_user"},
      {"POST", "/v1/sessions", &Api::Authenticate, kService, kSlow, kWaits, "authenticate"},
      {"POST", "/v1/documents/{db}/{collection}", &Api::InsertDocument, kSession, kFast, kWaits,
       "insert_document"},
      {"GET", "/v1/documents/{db}/{collection}", &Api::QueryDocuments, kService, kFast, kAnswers,
       "query_documents"},
      {"PUT", "/v1/documents/{db}/{collection}/{id}", &Api::UpdateDocument, kSession, kFast, kWaits,
       "update_document"},
      {"POST", "/v1/boards/{board}/scores", &Api::SaveScore, kSession, kFast, kAnswers,
       "save_score"},
      {"PUT", "/v1/scores/{score_id}", &Api::EditScore, kSession, kFast, kAnswers, "edit_score"},
      {"GET", "/v1/boards/{board}/top", &Api::Top, kService, kFast, kAnswers, "top"},
      {"GET", "/v1/boards/{board}/ranks/{user_name}", &Api::Rank, kService, kFast, kAnswers,
       "rank"},
      {"POST", "/v1/saves/{player}/{name}/open", &Api::OpenSave, kSession, kFast, kWaits,
       "open_save"},
      {"GET", "/v1/saves/{player}/{name}", &Api::ReadSave, kSession, kFast, kAnswers, "read_save"},
      {"PUT", "/v1/saves/{player}/{name}", &Api::WriteSave, kSession, kFast, kWaits, "write_save"},
      {"POST", "/v1/events", &Api::Event, kService, kFast, kWaits, "event"},
      {"GET", "/v1/adverts/house", &Api::HouseAdvert, kService, kFast, kAnswers, "house_advert"},
      {"GET", "/version.txt", &Api::Version, kAnyone, kFast, kAnswers, "version"},
      {"GET", "/healthz", &Api::Health, kAnyone, kFast, kAnswers, "healthz"},
      {"GET", "/metrics", &Api::MetricsText, kAnyone, kFast, kAnswers, "metrics"},
  };
  return kEndpoints;
}

// Looks at the path alone, so a known path with the wrong method still counts as a route. A target
// that cannot be parsed is no route.
bool Api::HasRoute(std::string_view target) {
  try {
    const RequestTarget parsed = ParseTarget(target);
    return std::any_of(Endpoints().begin(), Endpoints().end(), [&parsed](const Endpoint& endpoint) {
      return PathFits(endpoint.pattern, parsed.path);
    });
  } catch (const ApiError&) {
    return false;
  }
}

std::vector<std::string> Api::RouteNames() {
  std::vector<std::string> names;
  for (const Endpoint& endpoint : Endpoints()) names.emplace_back(endpoint.metric);
  return names;
}

// The clock starts before routing, so the counted time includes waiting in a queue and, for score
// writes, waiting for the write. The queued work holds this, so the Api must outlive it.
void Api::Handle(HttpRequest request, Reply reply) {
  auto call = std::make_shared<Call>();
  auto started = std::chrono::steady_clock::now();
  call->request = std::move(request);
  std::span<const Endpoint> endpoints = Endpoints();
  // Counts the answer under its route (past the table: "other") when it is sent.
  auto finish = [this, started, reply](std::size_t route, HttpResponse response) {
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
    parts_.metrics.Count(route, response.status, micros);
    reply(std::move(response));
  };
  try {
    RequestTarget target = ParseTarget(call->request.target);
    // FindRoute reads the path, so it must run before the path is moved into the call.
    call->endpoint = &FindRoute(endpoints, call->request.method, target.path);
    call->path = std::move(target.path);
    call->query = std::move(target.query);
  } catch (const ApiError& error) {
    finish(endpoints.size(), Error(error.status, error.code, error.message));
    return;
  }
  // The distance from the table's start is the route's index: insert_document, the third row,
  // gives 2. The 17 rows take 0 to 16, which leaves 17 for "other".
  std::size_t route = static_cast<std::size_t>(call->endpoint - endpoints.data());
  // Captures finish and route but not call: a call whose own reply held a shared pointer to it
  // would never be freed.
  call->reply = [finish, route](HttpResponse response) { finish(route, std::move(response)); };
  auto answer = [this, call] {
    HttpResponse response = Answer(*call);
    if (response.status != kAnswerLater) call->reply(std::move(response));
  };
  // A flood of logins or writes waits in a bounded line; beyond it the server says it is busy,
  // counted under "other" as the route never ran.
  WorkQueue* line = call->endpoint->slow               ? &parts_.slow_work
                    : call->endpoint->waits_for_writes ? &parts_.writes
                                                       : nullptr;
  // Without a queue the handler runs right here, on the thread that called Handle.
  if (line == nullptr) {
    answer();
  } else if (!line->TryPost(answer, call->endpoint->slow ? kMaxWaitingLogins : kMaxWaitingWrites)) {
    finish(endpoints.size(), Error(503, "unavailable", "the server is busy; try again shortly"));
  }
}

// Runs the checks and the handler, and turns what they throw into an answer, so that a failed
// request still gets a reply and the exception does not reach the thread's loop. For internal
// errors the details go to the log and the client gets a general text.
HttpResponse Api::Answer(Call& call) {
  try {
    const Endpoint& endpoint = *call.endpoint;
    // The order decides which error a client sees: a wrong key gives 401 before the path parts are
    // judged, and a bad path part is refused before the session is looked up. The handler can
    // therefore count on all three.
    if (endpoint.access != Access::kAnyone) CheckServiceCredentials(call.request);
    CheckPathParts(endpoint.pattern, call.path);
    if (endpoint.access == Access::kSession) call.user = RequireSession(call.request);
    return (this->*endpoint.handler)(call);
  } catch (const ApiError& error) {
    HttpResponse response = Error(error.status, error.code, error.message);
    return response;
  } catch (const StorageError& error) {
    LogLine(std::string("storage failure: ") + error.what());
    return Error(500, "internal", "the storage failed; nothing was written");
  } catch (const std::exception& error) {
    LogLine(std::string("request failed: ") + error.what());
    return Error(500, "internal", "the request failed");
  }
}

void Api::CheckServiceCredentials(const HttpRequest& request) const {
  // One message covers both values, so the answer does not tell which of them was wrong.
  if (!SameSecret(request.api_key, options_.api_key) ||
      !SameSecret(request.api_secret, options_.api_secret)) {
    throw ApiError{401, "bad_api_key", "missing or wrong X-Api-Key / X-Api-Secret"};
  }
}

// Returns the user of a valid session and throws 401 otherwise. Answer uses it for session
// endpoints, and Event calls it itself because there the session is optional.
std::string Api::RequireSession(const HttpRequest& request) {
  constexpr std::string_view kBearer = "Bearer ";
  std::string_view header = request.authorization;
  // substr from 0 is valid on a header shorter than the prefix, which then simply fails to match.
  // The second test refuses a prefix with no session id after it.
  if (header.substr(0, kBearer.size()) != kBearer || header.size() == kBearer.size()) {
    throw ApiError{401, "no_session", "this request needs Authorization: Bearer <session_id>"};
  }
  Sessions::Check check = parts_.sessions.Find(header.substr(kBearer.size()));
  // Expiry gets its own code so that a client can tell a session that ran out from one the service
  // does not know.
  if (check.status == Sessions::Status::kExpired) {
    throw ApiError{401, "session_expired", "the session has expired; authenticate again"};
  }
  if (check.status != Sessions::Status::kValid) {
    throw ApiError{401, "no_session", "unknown session"};
  }
  return check.user_name;
}

// Guards the board reads, Top and Rank, which would otherwise answer from boards that lack scores.
// Score writes do not go through it.
void Api::RequireCurrentBoards() const {
  if (!parts_.scoreboards.Current()) {
    throw ApiError{503, "catching_up",
                   "the boards are catching up with the database; try again shortly"};
  }
}

// Starts a new session as a side effect, so call it just once per request and after the user has
// been stored or the password verified.
std::string Api::SessionAnswer(const UserRecord& user) {
  Sessions::Issued session = parts_.sessions.Start(user.user_name);
  return json({{"user",
                {{"user_name", user.user_name},
                 {"email", user.email},
                 {"created_at", FormatUtc(user.created_at_ms)}}},
               {"session_id", session.session_id},
               {"expires_at", FormatUtc(session.expires_at_ms)}})
      .dump();
}

HttpResponse Api::CreateUser(Call& call) {
  json body = call.Body();
  UserRecord user;
  user.user_name = TextField(body, "user_name");
  std::string password = TextField(body, "password");
  // A missing email leaves the record's default, which goes through the same check below as a
  // given one.
  if (body.contains("email")) user.email = TextField(body, "email");
  if (!IsUserName(user.user_name))
    throw Invalid("user_name", "must be 1 to 64 of A-Z a-z 0-9 _-.@");
  if (password.empty() || password.size() > kMaxPassword) {
    throw Invalid("password", "must be 1 to 1024 bytes");
  }
  if (!IsEmail(user.email)) throw Invalid("email", "must be at most 254 plain characters");
  // Hashing is the slow part that puts this route in slow_work, so it comes after the cheap
  // checks.
  user.password_hash = parts_.hasher.Hash(password);
  user.created_at_ms = parts_.clock();
  // The storage itself reports a taken name. A separate look-up beforehand would leave a gap in
  // which another request could take it.
  if (!parts_.storage.CreateUser(user)) {
    throw ApiError{409, "user_exists", "this user name is taken"};
  }
  HttpResponse response;
  response.status = 201;
  response.body = SessionAnswer(user);
  return response;
}

HttpResponse Api::Authenticate(Call& call) {
  json body = call.Body();
  std::string user_name = TextField(body, "user_name");
  std::string password = TextField(body, "password");
  // A name that could not have been registered gets the same answer as a wrong password, without
  // touching the throttle or the storage.
  if (!IsUserName(user_name) || password.size() > kMaxPassword) {
    throw ApiError{401, "bad_credentials", "wrong user name or password"};
  }
  std::string address = ClientAddress(call.request, options_.trusted_proxy);
  // The attempt is opened before the password is looked at, so during a wait even the right
  // password gets 429. Past the wait check, the outcome must be reported through Failed or
  // Succeeded.
  LoginThrottle::Attempt attempt = parts_.throttle.Begin(user_name, address, parts_.clock());
  if (std::int64_t wait = attempt.WaitMs(); wait > 0) {
    HttpResponse response =
        Error(429, "too_many_attempts", "too many failed logins; wait before trying again");
    // Rounds up to whole seconds, so the client does not come back too early: 1500 ms gives 2499 /
    // 1000 = 2, and 1000 ms stays 1. The answer is returned and not thrown because Answer copies
    // just status, code and message from an ApiError.
    response.retry_after_s = (wait + 999) / 1000;
    return response;
  }
  std::optional<UserRecord> user = parts_.storage.FindUser(user_name);
  // The user is tested first because there is no hash to verify without one. An unknown name and a
  // wrong password both count as failures and get the same answer.
  if (!user || !parts_.hasher.Verify(user->password_hash, password)) {
    attempt.Failed();
    LogLine("failed login for user " + user_name + " from " + address);
    throw ApiError{401, "bad_credentials", "wrong user name or password"};
  }
  attempt.Succeeded();
  HttpResponse response;
  response.body = SessionAnswer(*user);
  return response;
}

HttpResponse Api::InsertDocument(Call& call) {
  // Path parts count from the version: for /v1/documents/{db}/{collection}, part 0 is "v1", 1 is
  // "documents", 2 the db and 3 the collection.
  const std::string& db = call.path[2];
  const std::string& collection = call.path[3];
  const std::string& owner = call.user;
  json body = call.Body();
  std::string text = TextField(body, "document");
  // Decoded JSON text is never longer than the body it came in, so with this limit the length
  // cannot fail and NUL is what is left to refuse. A client can send one as an escape.
  if (!IsStorableText(text, call.request.body.size())) {
    throw Invalid("document", "must not hold NUL characters");
  }
  DocumentRecord document =
      parts_.storage.InsertDocument(db, collection, owner, text, parts_.clock());
  // Must follow the write. Forgotten earlier, the entry could be filled again with the old
  // documents by a Top that runs in between.
  attached_documents_.Forget(db, collection, owner);
  return JsonAnswer(201, {{"documents", json::array({DocumentJson(document)})}});
}

HttpResponse Api::QueryDocuments(Call& call) {
  const std::string& db = call.path[2];
  const std::string& collection = call.path[3];
  int limit = QueryNumber(call.query, "limit", 100, 1, 100);
  // The view points into call.query, which stays alive for the whole handler. Without an owner the
  // query is not narrowed to one user.
  std::optional<std::string_view> owner;
  if (auto found = call.query.find("owner"); found != call.query.end()) {
    if (!IsUserName(found->second)) throw Invalid("owner", "is not a user name");
    owner = found->second;
  }
  json documents = json::array();
  for (const DocumentRecord& d : parts_.storage.QueryDocuments(db, collection, owner, limit)) {
    documents.push_back(DocumentJson(d));
  }
  return JsonAnswer(200, {{"documents", documents}});
}

HttpResponse Api::UpdateDocument(Call& call) {
  const std::string& db = call.path[2];
  const std::string& collection = call.path[3];
  std::int64_t id = PathId(call.path[4]);
  const std::string& owner = call.user;
  json body = call.Body();
  std::string text = TextField(body, "document");
  if (!IsStorableText(text, call.request.body.size())) {
    throw Invalid("document", "must not hold NUL characters");
  }
  std::optional<DocumentRecord> document = parts_.storage.FindDocument(id);
  // The document is found by id alone, so its place must be compared with the path; an id from
  // another collection is reported as not found. Ownership is judged after that, so 403 means that
  // the document is really there.
  if (!document || document->db != db || document->collection != collection) {
    throw ApiError{404, "not_found", "no such document"};
  }
  if (document->owner != owner) {
    throw ApiError{403, "forbidden", "a session writes only its own user's documents"};
  }
  // One reading of the clock serves both the storage and the answer, which is built from the
  // record found above and must show the time that was written.
  std::int64_t now = parts_.clock();
  parts_.storage.UpdateDocument(id, text, now);
  attached_documents_.Forget(db, collection, owner);
  document->text = text;
  document->updated_at_ms = now;
  return JsonAnswer(200, {{"documents", json::array({DocumentJson(*document)})}});
}

namespace {

// Answers a score write once the writer has committed it.
Scoreboards::WriteDone ScoreAnswer(const Api::Reply& reply) {
  // Copies reply because the Call that holds it may be gone by the time the write is done. Each
  // case replies exactly once, and a new status needs its own case or its request would get no
  // answer. ScoreAnswer with two arguments is another overload, which makes the body.
  return [reply](const Scoreboards::WriteResult& result) {
    switch (result.status) {
      case ScoreWrite::kDone: {
        HttpResponse answer;
        answer.body = ScoreAnswer(result.score, false);
        reply(std::move(answer));
        return;
      }
      case ScoreWrite::kNotFound:
        reply(Api::Error(404, "not_found", "no such score"));
        return;
      case ScoreWrite::kForbidden:
        reply(Api::Error(403, "forbidden", "a session writes only its own user's scores"));
        return;
      case ScoreWrite::kFailed:
        LogLine("storage failure while writing scores");
        reply(Api::Error(500, "internal", "the storage failed; nothing was written"));
        return;
    }
  };
}

}  // namespace

HttpResponse Api::SaveScore(Call& call) {
  const std::string& board = call.path[2];
  const std::string& acting = call.user;
  json body = call.Body();
  std::string user_name = TextField(body, "user_name");
  std::int64_t value = WholeField(Field(body, "score"), "score", -kMaxScore, kMaxScore);
  // The body names the user again, and it must be the session's own. The check comes before the
  // write is handed over.
  if (user_name != acting) {
    throw ApiError{403, "forbidden", "a session writes only its own user's scores"};
  }
  // From here on the callback owns the answer. Nothing after this call may throw, or Answer would
  // make a second reply; that is why all checking is done above. The status kAnswerLater tells
  // Handle not to send the returned response.
  parts_.scoreboards.SaveAsync(board, user_name, value, parts_.clock(), ScoreAnswer(call.reply));
  HttpResponse later;
  later.status = kAnswerLater;
  return later;
}

HttpResponse Api::EditScore(Call& call) {
  std::int64_t id = PathId(call.path[2]);
  const std::string& acting = call.user;
  json body = call.Body();
  std::int64_t value = WholeField(Field(body, "score"), "score", -kMaxScore, kMaxScore);
  // The request gives just a score id, so the owner is not known here. The acting user goes along,
  // and a score of someone else comes back as kForbidden.
  parts_.scoreboards.EditAsync(id, acting, value, parts_.clock(), ScoreAnswer(call.reply));
  HttpResponse later;
  later.status = kAnswerLater;
  return later;
}

namespace {

// AttachWithin and TopJson measure with this function and Top writes the body with it, so the
// measured sizes match the bytes sent.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Attaches documents to the scores within `budget` bytes of JSON: first every score's newest
// document in rank order, then every score's second newest, and so on, so that one player's
// many or large documents never push the others' latest display names out. A score's documents
// stay the newest run of its own, oldest first. True when some were left out, here or already
// when they were read.
bool AttachWithin(const std::vector<std::optional<DocumentRun>>& documents, std::size_t budget,
                  json& scores) {
  // The size of newest_first[i] doubles as the count of documents taken so far. Every entry of
  // documents must hold a run, and scores must have the same order as documents.
  std::vector<std::vector<json>> newest_first(documents.size());
  std::vector<bool> open(documents.size(), true);
  bool truncated = false;
  for (const std::optional<DocumentRun>& run : documents) truncated = truncated || run->cut;
  // One pass is one round over the scores, and a pass that attaches nothing ends the loop. With a
  // budget of 500, a player with two documents of 200 bytes and another with one of 250, the first
  // pass attaches one each and leaves 50; the second finds 200 too large and closes that score.
  for (bool attached = true; attached;) {
    attached = false;
    for (std::size_t i = 0; i < documents.size(); ++i) {
      const std::vector<DocumentRecord>& own = documents[i]->documents;
      std::size_t taken = newest_first[i].size();
      if (!open[i] || taken == own.size()) continue;
      // A run is stored oldest first, so the next newest is counted from the end: of three
      // documents the first round takes index 2 and the second index 1.
      json document = DocumentJson(own[own.size() - 1 - taken]);
      std::size_t bytes = Dump(document).size() + 1;  // with its separating comma
      if (bytes > budget) {
        // Closes this score for good, even if an older, smaller document would still fit, because
        // skipping one would leave a gap in its run. Other scores go on using the budget that is
        // left.
        open[i] = false;
        truncated = true;
        continue;
      }
      budget -= bytes;
      newest_first[i].push_back(std::move(document));
      attached = true;
    }
  }
  for (std::size_t i = 0; i < documents.size(); ++i) {
    json& attached = scores[i]["documents"];
    // Walks backwards to turn the newest-first order of the rounds into oldest first.
    for (auto it = newest_first[i].rbegin(); it != newest_first[i].rend(); ++it) {
      attached.push_back(std::move(*it));
    }
  }
  return truncated;
}

std::int32_t RequestedPeriod(const std::string& board,
                             const std::map<std::string, std::string>& query, std::int64_t now) {
  // A year in the query replaces the current period on monthly boards. On other boards it is
  // ignored, and so not checked either.
  std::int32_t period = CurrentPeriod(board, now);
  if (IsMonthlyBoard(board) && query.count("year") != 0) {
    period = QueryNumber(query, "year", period, 1970, 9999);
  }
  return period;
}

}  // namespace

HttpResponse Api::Top(Call& call) {
  const std::string& board = call.path[2];
  int count = QueryNumber(call.query, "n", 10, 1, kMaxTopCount);
  std::optional<std::string> db;
  std::optional<std::string> collection;
  if (auto found = call.query.find("db"); found != call.query.end()) db = found->second;
  if (auto found = call.query.find("collection"); found != call.query.end()) {
    collection = found->second;
  }
  // The error names the one that is missing: with db alone, it is "collection".
  if (db.has_value() != collection.has_value()) {
    throw Invalid(db ? "collection" : "db", "must be given together with the other");
  }
  if (db && (!IsCollectionName(*db) || !IsCollectionName(*collection))) {
    throw Invalid("db", "and collection must be 1 to 64 of A-Z a-z 0-9 _-");
  }
  std::int32_t period = RequestedPeriod(board, call.query, parts_.clock());
  RequireCurrentBoards();
  // Read before the scores and documents. If a document is written while this answer is being
  // made, the cached results then carry the older generation; read afterwards, old documents could
  // be marked with the new one.
  std::uint64_t generation = attached_documents_.Generation();
  std::vector<RankedScore> top = parts_.scoreboards.Top(board, period, count);
  std::string key =
      TopAnswerCache::Key(board, period, count, db.value_or(""), collection.value_or(""));
  // The key says what was asked and the source what the answer was made from. The scores are
  // fetched every time, so a hit saves reading the documents and building the JSON, not the
  // ranking.
  TopAnswerCache::Source source = TopAnswerCache::SourceOf(top, generation);
  HttpResponse response;
  if (std::optional<std::string> written = top_answers_.Find(key, source)) {
    response.body = std::move(*written);
    return response;
  }
  response.body = Dump(TopJson(top, db, collection, generation));
  top_answers_.Put(key, std::move(source), response.body);
  return response;
}

json Api::TopJson(const std::vector<RankedScore>& top, const std::optional<std::string>& db,
                  const std::optional<std::string>& collection, std::uint64_t generation) {
  json scores = json::array();
  for (const RankedScore& ranked : top) scores.push_back(ScoreJson(ranked, true));
  // Without a collection the scores carry no "documents" field and the answer no "truncated".
  if (!db) return {{"scores", scores}};
  std::vector<std::string> owners;
  for (const RankedScore& ranked : top) owners.push_back(ranked.score.user_name);
  std::vector<std::optional<DocumentRun>> documents =
      attached_documents_.Get(*db, *collection, owners);
  // Fills the gaps that the cache left. Afterwards every entry holds a run, which AttachWithin
  // depends on.
  for (std::size_t i = 0; i < top.size(); ++i) {
    if (documents[i]) continue;
    // A score's share of the bound, whatever the count asked for: what is read per request stays
    // within the bound too, and one cache entry serves every count.
    documents[i] = parts_.storage.NewestDocuments(*db, *collection, owners[i], kDocumentsPerScore,
                                                  options_.top_answer_limit / kMaxTopCount);
    attached_documents_.Put(generation, *db, *collection, owners[i], *documents[i]);
  }
  for (json& entry : scores) entry["documents"] = json::array();
  // The empty arrays and the flag are in place before measuring, so the size covers everything
  // around the documents. std::min keeps the unsigned subtraction from wrapping: with a limit of
  // 1000, a frame of 300 leaves 700 and one of 1200 leaves 0.
  json answer = {{"scores", scores}, {"truncated", true}};
  bool truncated = AttachWithin(
      documents,
      options_.top_answer_limit - std::min(options_.top_answer_limit, Dump(answer).size()),
      answer["scores"]);
  // The flag was there to reserve its bytes; clients see it just when documents were left out.
  if (!truncated) answer.erase("truncated");
  return answer;
}

HttpResponse Api::Rank(Call& call) {
  const std::string& board = call.path[2];
  const std::string& user_name = call.path[4];
  std::int32_t period = RequestedPeriod(board, call.query, parts_.clock());
  RequireCurrentBoards();
  std::optional<RankedScore> ranked = parts_.scoreboards.RankOf(board, period, user_name);
  if (!ranked) throw ApiError{404, "not_found", "the user has no score on this board"};
  HttpResponse answer;
  answer.body = ScoreAnswer(*ranked, true);
  return answer;
}

namespace {

// Runs before the storage is asked, so a request for another player's save gets the same 403
// whether or not that save exists.
void CheckSaveOwner(const std::string& player, const std::string& acting) {
  if (player != acting) {
    throw ApiError{403, "forbidden", "a session reads and writes only its own saved games"};
  }
}

}  // namespace

HttpResponse Api::OpenSave(Call& call) {
  const std::string& player = call.path[2];
  const std::string& name = call.path[3];
  CheckSaveOwner(player, call.user);
  SaveRecord save = parts_.storage.OpenSave(player, name, parts_.clock());
  // Leaves the data out; a client fetches it through ReadSave.
  return JsonAnswer(200, {{"save", SaveJson(save, false)}});
}

HttpResponse Api::ReadSave(Call& call) {
  const std::string& player = call.path[2];
  const std::string& name = call.path[3];
  CheckSaveOwner(player, call.user);
  std::optional<SaveRecord> save = parts_.storage.FindSave(player, name);
  if (!save) throw ApiError{404, "not_found", "no such saved game"};
  return JsonAnswer(200, {{"save", SaveJson(*save, true)}});
}

HttpResponse Api::WriteSave(Call& call) {
  const std::string& player = call.path[2];
  const std::string& name = call.path[3];
  CheckSaveOwner(player, call.user);
  json body = call.Body();
  SaveRecord save;
  save.player = player;
  save.name = name;
  save.data = TextField(body, "data");
  // As with documents, the body's size is a limit that decoded text cannot exceed, so this refuses
  // NUL characters. The description below has a real length limit of its own.
  if (!IsStorableText(save.data, call.request.body.size())) {
    throw Invalid("data", "must not hold NUL characters");
  }
  save.played_time_ms =
      WholeField(Field(body, "played_time_ms"), "played_time_ms", 0, kMaxPlayedTimeMs);
  save.description = TextField(body, "description");
  if (!IsStorableText(save.description, kMaxDescription)) {
    throw Invalid("description", "must be at most 1000 bytes without NUL characters");
  }
  save.created_at_ms = save.updated_at_ms = parts_.clock();
  parts_.storage.WriteSave(save);
  // Reads the record back so that the answer shows what the storage holds, including its choice of
  // creation time. Should nothing be found, the record just written stands in.
  std::optional<SaveRecord> stored = parts_.storage.FindSave(player, name);
  return JsonAnswer(200, {{"save", SaveJson(stored.value_or(save), false)}});
}

HttpResponse Api::Event(Call& call) {
  json body = call.Body();
  std::string name = TextField(body, "name");
  if (!IsEventName(name)) throw Invalid("name", "must be 1 to 100 plain characters");
  // Parameters are optional, and an event without them is stored with an empty object.
  json parameters = json::object();
  if (body.contains("parameters")) {
    const json& given = body["parameters"];
    if (!given.is_object() || given.size() > 16) {
      throw Invalid("parameters", "must be an object of at most 16 entries");
    }
    for (const auto& [key, value] : given.items()) {
      if (key.empty() || !IsPlainLine(key, 64)) {
        throw Invalid("parameters", "keys must be 1 to 64 plain characters");
      }
      // The type is tested first because get<std::string> throws on other types. Booleans, nulls,
      // arrays and nested objects fail both tests and are refused.
      bool text_ok = value.is_string() && IsStorableText(value.get<std::string>(), 256);
      if (!text_ok && !value.is_number()) {
        throw Invalid("parameters", "values must be texts of up to 256 bytes or numbers");
      }
    }
    parameters = given;
  }
  std::optional<std::string> user;
  if (!call.request.authorization.empty()) {
    // The error is caught here because in Answer it would refuse the whole event.
    try {
      user = RequireSession(call.request);
    } catch (const ApiError&) {
      // An event from a player whose session ran out still counts, without a user.
    }
  }
  // The view points into user, which must stay alive until InsertEvent returns.
  std::optional<std::string_view> user_view;
  if (user) user_view = *user;
  parts_.storage.InsertEvent(name, parameters.dump(), user_view, parts_.clock());
  return JsonAnswer(202, {{"accepted", true}});
}

HttpResponse Api::HouseAdvert(Call& call) {
  // The upper bound is the largest number that nine digits can write, the most QueryNumber reads.
  const std::int64_t after = QueryNumber(call.query, "after", 0, 0, 999999999);
  std::optional<HouseAdvertRecord> advert = parts_.storage.NextHouseAdvert(after);
  if (!advert) throw ApiError{404, "not_found", "there is no house advert"};
  return JsonAnswer(200, {{"advert",
                           {{"id", advert->id},
                            {"title", advert->title},
                            {"picture", advert->picture},
                            {"target", advert->target}}}});
}

HttpResponse Api::Version(Call&) {
  HttpResponse response;
  response.content_type = "text/plain";
  if (options_.version_file) {
    // Opened at each request, so a replaced file shows up without a restart.
    std::ifstream file(*options_.version_file, std::ios::binary);
    if (!file) {
      LogLine("cannot read the version file");
      return Error(503, "unavailable", "the version file cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    response.body = text.str();
  } else {
    response.body = options_.version_text.value_or("");
  }
  return response;
}

HttpResponse Api::Health(Call&) {
  bool ok = false;
  // Caught here so that a storage that is down gives 503; left to Answer, it would become a 500.
  try {
    ok = parts_.storage.Ping();
  } catch (const StorageError& error) {
    LogLine(std::string("health check: ") + error.what());
  }
  if (!ok) return Error(503, "unavailable", "the storage does not answer");
  // A storage that answers can still be failing its writes, so this is asked separately. The
  // boards come last: while they catch up, Top and Rank refuse with the same code.
  if (std::optional<std::string> failure = parts_.storage.WriteFailure()) {
    return Error(503, "unavailable", "writes are failing: " + *failure);
  }
  if (!parts_.scoreboards.Current()) {
    return Error(503, "catching_up", "the boards are catching up with the database");
  }
  return JsonAnswer(200, {{"status", "ok"}});
}

HttpResponse Api::MetricsText(Call&) {
  HttpResponse response;
  response.content_type = "text/plain; version=0.0.4";
  // The score and failure counts are read at this moment. Handle counts a request after its
  // handler has returned, so the text does not yet include the request that asked for it.
  response.body =
      parts_.metrics.Text(parts_.scoreboards.ScoreCount(), parts_.throttle.FailureCount());
  return response;
}

}  // namespace bs::backend
