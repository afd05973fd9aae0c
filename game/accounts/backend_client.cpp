/*
 * Turns account, document, score, saved-game and event calls into JSON requests and their answers
 * into typed results. The public methods build a path and body and pass them to Send along with a
 * function that reads the answer's body and calls ok or fail. Errors come in three forms: status 0
 * when no answer arrived, the server's status for a non-2xx answer, and bad_answer when a 2xx body
 * cannot be understood. Answers that arrive after the client's alive_ token has expired are
 * dropped without calling either callback.
 */
#include "game/accounts/backend_client.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/log/log.h"
#include "platform/http/http_system.h"
#include "platform/http/url.h"

namespace bs {

using nlohmann::json;

namespace {

constexpr std::string_view kBadAnswer = "bad_answer";

// Reads a field leniently: a string as it is, an integer as decimal text (7 gives "7"), and a
// missing field or another type, such as null or 1.5, as an empty string. Callers that need the
// field must therefore test for empty.
std::string Text(const json& object, const char* name) {
  auto found = object.find(name);
  if (found == object.end()) return {};
  if (found->is_string()) return found->get<std::string>();
  if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
  return {};
}

std::optional<BackendDocument> ParseDocument(const json& item) {
  if (!item.is_object()) return std::nullopt;
  BackendDocument document;
  document.id = Text(item, "id");
  document.db = Text(item, "db");
  document.collection = Text(item, "collection");
  document.owner = Text(item, "owner");
  document.document = Text(item, "document");
  document.created_at = Text(item, "created_at");
  document.updated_at = Text(item, "updated_at");
  // Only the id is required; the other fields stay empty when the server leaves them out.
  if (document.id.empty()) return std::nullopt;
  return document;
}

std::optional<std::vector<BackendDocument>> ParseDocuments(const json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<BackendDocument> documents;
  for (const auto& item : list) {
    std::optional<BackendDocument> document = ParseDocument(item);
    // One unreadable item fails the whole list, so a caller never takes a partial list for a
    // complete one. An empty array is a valid, empty result.
    if (!document) return std::nullopt;
    documents.push_back(std::move(*document));
  }
  return documents;
}

std::optional<BackendScore> ParseScore(const json& item) {
  if (!item.is_object()) return std::nullopt;
  BackendScore score;
  score.score_id = Text(item, "score_id");
  score.board = Text(item, "board");
  score.user_name = Text(item, "user_name");
  auto value = item.find("value");
  // A score needs an id and a numeric value, whole or fractional; the board and user name may be
  // empty.
  if (score.score_id.empty() || value == item.end() || !value->is_number()) return std::nullopt;
  score.value = value->get<double>();
  if (!std::isfinite(score.value)) return std::nullopt;
  auto rank = item.find("rank");
  // The rank is optional: if it is missing or not an integer, the field keeps its default.
  if (rank != item.end() && rank->is_number_integer()) score.rank = rank->get<std::int64_t>();
  auto documents = item.find("documents");
  // Scores may come without documents, but a documents field that is present and unreadable makes
  // the score unreadable too.
  if (documents != item.end()) {
    auto parsed = ParseDocuments(*documents);
    if (!parsed) return std::nullopt;
    score.documents = std::move(*parsed);
  }
  return score;
}

std::optional<std::vector<BackendScore>> ParseScores(const json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<BackendScore> scores;
  for (const auto& item : list) {
    std::optional<BackendScore> score = ParseScore(item);
    if (!score) return std::nullopt;
    scores.push_back(std::move(*score));
  }
  return scores;
}

// The status is given as 200 whichever 2xx code the server sent; callers should recognise this
// case by its code, not its status.
BackendError BadAnswer(std::string message) {
  return BackendError{200, std::string(kBadAnswer), std::move(message)};
}

// The error of a non-2xx answer: the server's JSON body when it has one.
BackendError ErrorOf(const HttpResponse& response) {
  // Starts with a general error and replaces only the parts the server names. A 503 with an HTML
  // body stays "http_error" with "status 503"; a body of {"error":{"code":"busy"}} changes the
  // code and keeps that message.
  BackendError error{response.status, "http_error", "status " + std::to_string(response.status)};
  // With false as the last argument, broken JSON yields a discarded value instead of an exception.
  // That value is not an object, so the general error stands.
  json body = json::parse(response.body, nullptr, false);
  if (body.is_object()) {
    auto found = body.find("error");
    if (found != body.end() && found->is_object()) {
      std::string code = Text(*found, "code");
      if (!code.empty()) error.code = std::move(code);
      std::string message = Text(*found, "message");
      if (!message.empty()) error.message = std::move(message);
    }
  }
  return error;
}

// Runs `take` on the named list of a JSON answer, or fails with a bad answer.
template <class T, class ParseList>
std::function<void(const std::string&)> ListAnswer(const char* field, ParseList parse,
                                                   BackendClient::Ok<T> ok,
                                                   BackendClient::Fail fail) {
  // The closure runs when the answer arrives and keeps field as a bare pointer, so field must be a
  // string literal or otherwise outlive the request.
  return [field, parse, ok = std::move(ok), fail](const std::string& body) {
    json answer = json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains(field)) {
      if (fail) fail(BadAnswer(std::string("answer has no ") + field));
      return;
    }
    // An empty optional means the list could not be read; an empty list is a success and goes to
    // ok.
    std::optional<T> list = parse(answer[field]);
    if (!list) {
      if (fail) fail(BadAnswer(std::string("answer has unreadable ") + field));
      return;
    }
    if (ok) ok(*list);
  };
}

// Reads the answer to both account creation and sign-in. The session id is the one field it
// insists on; the expiry time and user name may come back empty.
std::function<void(const std::string&)> UserAnswer(BackendClient::Ok<BackendUser> ok,
                                                   BackendClient::Fail fail) {
  return [ok = std::move(ok), fail = std::move(fail)](const std::string& body) {
    json answer = json::parse(body, nullptr, false);
    BackendUser user;
    if (answer.is_object()) {
      user.session_id = Text(answer, "session_id");
      user.expires_at = Text(answer, "expires_at");
      auto found = answer.find("user");
      if (found != answer.end() && found->is_object()) user.user_name = Text(*found, "user_name");
    }
    if (user.session_id.empty()) {
      if (fail) fail(BadAnswer("answer has no session"));
      return;
    }
    if (ok) ok(user);
  };
}

std::function<void(const std::string&)> SavedGameAnswer(BackendClient::Ok<BackendSavedGame> ok,
                                                        BackendClient::Fail fail) {
  return [ok = std::move(ok), fail = std::move(fail)](const std::string& body) {
    json answer = json::parse(body, nullptr, false);
    auto save = answer.is_object() ? answer.find("save") : answer.end();
    // For an answer that is not an object, save is just end(), so is_object is tested again before
    // the iterator is dereferenced.
    if (!answer.is_object() || save == answer.end() || !save->is_object()) {
      if (fail) fail(BadAnswer("answer has no save"));
      return;
    }
    BackendSavedGame game;
    game.player = Text(*save, "player");
    game.name = Text(*save, "name");
    auto data = save->find("data");
    // Text would turn data of a wrong type into an empty string or a number's digits, which would
    // look like a real save. Data that is present but not a string is therefore an error, while
    // missing data reads as an empty save.
    if (data != save->end() && !data->is_string()) {
      if (fail) fail(BadAnswer("answer has unreadable save data"));
      return;
    }
    game.data = Text(*save, "data");
    auto played = save->find("played_time_ms");
    if (played != save->end() && played->is_number_integer()) {
      game.played_time_ms = played->get<std::int64_t>();
    }
    game.description = Text(*save, "description");
    if (ok) ok(game);
  };
}

// The player and name are encoded separately before joining, so the slashes that separate the
// parts stay as they are.
std::string SavePath(std::string_view player, std::string_view name) {
  return "/v1/saves/" + EncodeUrlComponent(player) + "/" + EncodeUrlComponent(name);
}

}  // namespace

std::string BackendError::Describe() const {
  // Without an answer the status and code say nothing more, so only the message is shown.
  // Otherwise the text reads like "404 not_found: no such save".
  if (status == 0) return "no answer: " + message;
  return std::to_string(status) + " " + code + ": " + message;
}

BackendClient::BackendClient(HttpSystem* http, BackendSettings settings)
    : http_(http), settings_(std::move(settings)) {}

// Common path of all requests. An empty body sends no Content-Type and an empty session no
// Authorization header. The fail callback may be empty, but on_body is called unchecked and must
// be set.
void BackendClient::Send(std::string method, std::string path, std::string body,
                         std::string_view session,
                         std::function<void(const std::string& body)> on_body, Fail fail) {
  // Here fail runs before Send returns, so callers must be ready for a callback during their own
  // call.
  if (http_ == nullptr) {
    if (fail) fail(BackendError{0, "no_answer", "no web client"});
    return;
  }
  HttpRequest request;
  request.method = std::move(method);
  request.url = settings_.base_url + path;
  request.timeout_seconds = settings_.timeout_seconds;
  request.headers.emplace_back("X-Api-Key", settings_.api_key);
  request.headers.emplace_back("X-Api-Secret", settings_.api_secret);
  request.headers.emplace_back("Accept", "application/json");
  if (!body.empty()) request.headers.emplace_back("Content-Type", "application/json");
  if (!session.empty())
    request.headers.emplace_back("Authorization", "Bearer " + std::string(session));
  request.body = std::move(body);
  // Logs the method and path only; the headers hold the keys and session token, and the body may
  // hold a password.
  if (debug_log_) debug_log_->Info("backend: " + request.method + " " + path);

  // The answer may arrive after this client is gone. The callbacks below therefore capture copies
  // instead of this, and check the weak pointer before doing anything else. The log is captured as
  // a bare pointer, so it must outlive the requests sent while it was set.
  std::weak_ptr<int> alive = alive_;
  Log* debug_log = debug_log_;
  // Built now because request is moved away in the call below, while the callbacks still need the
  // method and path for the log.
  std::string label = request.method + " " + path;
  http_->Send(
      std::move(request),
      [alive, debug_log, label, on_body = std::move(on_body), fail](const HttpResponse& response) {
        if (alive.expired()) return;
        if (debug_log)
          debug_log->Info("backend: " + label + " -> " + std::to_string(response.status));
        // Anything outside 200 to 299 is a failure, including a 3xx answer that reaches this
        // point, and its body goes to ErrorOf instead of on_body.
        if (response.status < 200 || response.status > 299) {
          if (fail) fail(ErrorOf(response));
          return;
        }
        on_body(response.body);
      },
      [alive, debug_log, label, fail](const HttpError& error) {
        if (alive.expired()) return;
        if (debug_log) debug_log->Info("backend: " + label + " -> no answer");
        if (fail) {
          // Same status and code as for a missing web client, so callers can handle both as "no
          // answer"; the message tells them apart.
          fail(BackendError{0, "no_answer",
                            std::string(ToString(error.kind)) + ": " + error.message});
        }
      });
}

void BackendClient::CreateUser(std::string_view user_name, std::string_view password,
                               std::string_view email, Ok<BackendUser> ok, Fail fail) {
  json body = {{"user_name", user_name}, {"password", password}, {"email", email}};
  // The fail callback is copied because either side may need it: the reader for an unreadable 2xx
  // body, Send for everything else. A single answer leads to only one of them. The session is
  // empty, as the user has none yet.
  Send("POST", "/v1/users", body.dump(), {}, UserAnswer(std::move(ok), fail), fail);
}

void BackendClient::Authenticate(std::string_view user_name, std::string_view password,
                                 Ok<BackendUser> ok, Fail fail) {
  json body = {{"user_name", user_name}, {"password", password}};
  Send("POST", "/v1/sessions", body.dump(), {}, UserAnswer(std::move(ok), fail), fail);
}

void BackendClient::InsertDocument(std::string_view session, std::string_view db,
                                   std::string_view collection, std::string_view document,
                                   Ok<std::vector<BackendDocument>> ok, Fail fail) {
  // The document travels as a JSON string, not as nested JSON, so its text comes back through Text
  // unchanged. It must be valid UTF-8, since dump() throws on broken sequences.
  json body = {{"document", document}};
  Send("POST", "/v1/documents/" + EncodeUrlComponent(db) + "/" + EncodeUrlComponent(collection),
       body.dump(), session,
       ListAnswer<std::vector<BackendDocument>>("documents", ParseDocuments, std::move(ok), fail),
       fail);
}

void BackendClient::UpdateDocument(std::string_view session, std::string_view db,
                                   std::string_view collection, std::string_view id,
                                   std::string_view document, Ok<std::vector<BackendDocument>> ok,
                                   Fail fail) {
  json body = {{"document", document}};
  // Differs from an insert in the method and the id at the end of the path; the answer is again a
  // list of documents.
  Send("PUT",
       "/v1/documents/" + EncodeUrlComponent(db) + "/" + EncodeUrlComponent(collection) + "/" +
           EncodeUrlComponent(id),
       body.dump(), session,
       ListAnswer<std::vector<BackendDocument>>("documents", ParseDocuments, std::move(ok), fail),
       fail);
}

void BackendClient::SaveUserScore(std::string_view session, std::string_view board,
                                  std::string_view user_name, std::int64_t score,
                                  Ok<std::vector<BackendScore>> ok, Fail fail) {
  // The number is sent as "score", but ParseScore reads it back from "value", so the two names
  // must not be merged.
  json body = {{"user_name", user_name}, {"score", score}};
  Send("POST", "/v1/boards/" + EncodeUrlComponent(board) + "/scores", body.dump(), session,
       ListAnswer<std::vector<BackendScore>>("scores", ParseScores, std::move(ok), fail), fail);
}

void BackendClient::EditScore(std::string_view session, std::string_view score_id,
                              std::int64_t score, Ok<std::vector<BackendScore>> ok, Fail fail) {
  json body = {{"score", score}};
  // The score_id comes from an earlier score answer, where ParseScore guarantees that it is not
  // empty. The board is not needed here.
  Send("PUT", "/v1/scores/" + EncodeUrlComponent(score_id), body.dump(), session,
       ListAnswer<std::vector<BackendScore>>("scores", ParseScores, std::move(ok), fail), fail);
}

void BackendClient::GetTopRankers(std::string_view board, int n, std::string_view db,
                                  std::string_view collection, Ok<std::vector<BackendScore>> ok,
                                  Fail fail) {
  std::string path = "/v1/boards/" + EncodeUrlComponent(board) + "/top?n=" + std::to_string(n);
  // The documents' place is given only when both names are set; one alone is ignored. Board
  // "daily" with n = 10 and no names asks for /v1/boards/daily/top?n=10.
  if (!db.empty() && !collection.empty()) {
    path += "&db=" + EncodeUrlComponent(db) + "&collection=" + EncodeUrlComponent(collection);
  }
  // Rankings are read without a session, so this works before any sign-in.
  Send("GET", std::move(path), {}, {},
       ListAnswer<std::vector<BackendScore>>("scores", ParseScores, std::move(ok), fail), fail);
}

void BackendClient::GetUserRanking(std::string_view board, std::string_view user_name,
                                   Ok<std::vector<BackendScore>> ok, Fail fail) {
  Send("GET", "/v1/boards/" + EncodeUrlComponent(board) + "/ranks/" + EncodeUrlComponent(user_name),
       {}, {}, ListAnswer<std::vector<BackendScore>>("scores", ParseScores, std::move(ok), fail),
       fail);
}

void BackendClient::OpenSavedGame(std::string_view session, std::string_view player,
                                  std::string_view name, Ok<BackendSavedGame> ok, Fail fail) {
  // Opening is a POST with no body; the answer has the same form as a read, so one reader serves
  // both.
  Send("POST", SavePath(player, name) + "/open", {}, session, SavedGameAnswer(std::move(ok), fail),
       fail);
}

void BackendClient::ReadSavedGame(std::string_view session, std::string_view player,
                                  std::string_view name, Ok<BackendSavedGame> ok, Fail fail) {
  Send("GET", SavePath(player, name), {}, session, SavedGameAnswer(std::move(ok), fail), fail);
}

void BackendClient::WriteSavedGame(std::string_view session, std::string_view player,
                                   std::string_view name, std::string_view data,
                                   std::int64_t played_time_ms, std::string_view description,
                                   Ok<BackendSavedGame> ok, Fail fail) {
  // As with documents, data and description must be valid UTF-8; binary save data has to be turned
  // into text before it gets here.
  json body = {{"data", data}, {"played_time_ms", played_time_ms}, {"description", description}};
  Send("PUT", SavePath(player, name), body.dump(), session, SavedGameAnswer(std::move(ok), fail),
       fail);
}

void BackendClient::ReportEvent(std::string_view session, std::string_view name,
                                const std::vector<std::pair<std::string, std::string>>& parameters,
                                std::function<void()> ok, Fail fail) {
  json body = {{"name", name}};
  // Without parameters the field is left out entirely rather than sent as an empty object.
  if (!parameters.empty()) {
    json values = json::object();
    // If a key occurs twice, the later value replaces the earlier one.
    for (const auto& [key, value] : parameters) values[key] = value;
    body["parameters"] = std::move(values);
  }
  Send(
      "POST", "/v1/events", body.dump(), session,
      [ok = std::move(ok)](const std::string& /*answer*/) {
        // Any 2xx answer counts as success; its body is not parsed, so it may be empty.
        if (ok) ok();
      },
      std::move(fail));
}

}  // namespace bs
