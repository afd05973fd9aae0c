/*
 * Answers the leaderboard API's requests from maps and lists in memory. Answer is the one entry:
 * it parses the URL, serves the version text, checks the API keys, resolves the session and then
 * tries the routes in turn, ending in a 404. Routes that change data go by the user of the
 * session, which sign-up or sign-in must have created before. Scores are stored unsorted, and
 * ranks are worked out afresh for each request. Sessions, documents and scores draw their ids from
 * one shared counter.
 */
#include "tests/unit/accounts/fake_backend.h"

#include <algorithm>

#include "platform/http/url.h"

namespace bs::testing_support {

using nlohmann::json;

namespace {

// Splits at slashes and drops empty pieces, so "/v1//users/" gives "v1" and "users". Routes that
// count segments therefore ignore doubled and trailing slashes.
std::vector<std::string> Segments(std::string_view path) {
  std::vector<std::string> out;
  while (!path.empty()) {
    if (path.front() == '/') {
      path.remove_prefix(1);
      continue;
    }
    std::size_t end = path.find('/');
    out.emplace_back(path.substr(0, end));
    if (end == std::string_view::npos) break;
    path.remove_prefix(end);
  }
  return out;
}

// Compares names with exact case and takes the first match; an absent header reads as an empty
// string.
std::string Header(const HttpRequest& request, std::string_view name) {
  for (const auto& [key, value] : request.headers) {
    if (key == name) return value;
  }
  return {};
}

}  // namespace

void FakeBackend::AttachTo(FakeHttpTransport& transport) {
  // The handler keeps a plain pointer to this backend, so the backend must outlive the transport's
  // use of it and must not be moved.
  transport.SetHandler([this](const HttpRequest& request) { return Answer(request); });
}

// The delay is read when the answer is made, so a test can change delay_seconds between requests.
FakeHttpAnswer FakeBackend::Json(int status, const json& body) const {
  return FakeHttpAnswer::Text(status, body.dump(), delay_seconds);
}

FakeHttpAnswer FakeBackend::Error(int status, const std::string& code) const {
  return Json(status, {{"error", {{"code", code}, {"message", code}}}});
}

std::optional<std::string> FakeBackend::SessionUser(const HttpRequest& request) const {
  const std::string authorization = Header(request, "Authorization");
  // A prefix test: the header must start with "Bearer ", and the 7 characters are cut off to leave
  // the session id.
  if (authorization.rfind("Bearer ", 0) != 0) return std::nullopt;
  auto found = sessions_.find(authorization.substr(7));
  if (found == sessions_.end()) return std::nullopt;
  return found->second;
}

// Highest value first, and on equal values the one that reached it earlier. With A at 50 (change
// 1), B at 70 (change 2) and C at 50 (change 3) the order is B, A, C. The pointers lead into the
// board's vector and hold only until a new score is added there. An unknown board gives an empty
// list and is not created.
std::vector<const FakeBackend::Score*> FakeBackend::Ranked(const std::string& board) const {
  std::vector<const Score*> ranked;
  auto found = boards_.find(board);
  if (found == boards_.end()) return ranked;
  for (const Score& score : found->second) ranked.push_back(&score);
  std::sort(ranked.begin(), ranked.end(), [](const Score* a, const Score* b) {
    return a->value != b->value ? a->value > b->value : a->changed < b->changed;
  });
  return ranked;
}

// Finds the score by address, not by content, so it must be the element stored in boards_; a copy
// would come out one past the last rank.
std::int64_t FakeBackend::RankOf(const std::string& board, const Score& score) const {
  std::vector<const Score*> ranked = Ranked(board);
  return std::find(ranked.begin(), ranked.end(), &score) - ranked.begin() + 1;
}

json FakeBackend::ScoreJson(const std::string& board, const Score& score, bool with_rank) const {
  json out = {{"score_id", score.id},
              {"board", board},
              {"user_name", score.user_name},
              {"value", score.value},
              {"created_at", "2026-01-01T00:00:00.000Z"}};
  if (with_rank) out["rank"] = RankOf(board, score);
  return out;
}

// Keeps one score per user and board, and creates the board on first use. The returned reference
// is good until the next new score on that board, which may move the vector's elements.
FakeBackend::Score& FakeBackend::SetScore(const std::string& board, const std::string& user_name,
                                          std::int64_t value) {
  std::vector<Score>& scores = boards_[board];
  auto found = std::find_if(scores.begin(), scores.end(),
                            [&](const Score& s) { return s.user_name == user_name; });
  if (found == scores.end()) {
    scores.push_back(Score{std::to_string(next_id_++), user_name, value, next_change_++});
    return scores.back();
  }
  // Compared before the value is overwritten. Sending the same value again leaves the change
  // number alone, so the player keeps their place among ties.
  if (found->value != value) found->changed = next_change_++;
  found->value = value;
  return *found;
}

void FakeBackend::AddPlayer(const std::string& board, const std::string& user_name,
                            const std::string& display_name, std::int64_t value) {
  // A user who already exists keeps their password and document, so one player can be put on
  // several boards; the display name is then ignored.
  if (!HasUser(user_name)) {
    users_[user_name] = User{"other", ""};
    documents_.push_back(Document{std::to_string(next_id_++), user_name,
                                  "{\"displayName\":\"" + display_name + "\",}"});
  }
  SetScore(board, user_name, value);
}

std::optional<std::int64_t> FakeBackend::ScoreOf(const std::string& board,
                                                 const std::string& user_name) const {
  auto found = boards_.find(board);
  if (found == boards_.end()) return std::nullopt;
  for (const Score& score : found->second) {
    if (score.user_name == user_name) return score.value;
  }
  return std::nullopt;
}

std::string FakeBackend::PasswordOf(const std::string& user_name) const {
  auto found = users_.find(user_name);
  return found == users_.end() ? std::string() : found->second.password;
}

std::vector<FakeBackend::Document> FakeBackend::DocumentsOf(const std::string& user_name) const {
  std::vector<Document> out;
  for (const Document& document : documents_) {
    if (document.owner == user_name) out.push_back(document);
  }
  return out;
}

std::optional<FakeHttpAnswer> FakeBackend::Answer(const HttpRequest& request) {
  std::optional<Url> url = ParseUrl(request.url);
  // Only an unreadable URL is left without an answer; an unknown route gets a 404 below.
  if (!url) return std::nullopt;
  const std::string path(url->Path());
  // Comes before the key check, so the version can be fetched without API keys.
  if (request.method == "GET" && path == "/version.txt") {
    return FakeHttpAnswer::Text(200, version_text, delay_seconds);
  }
  if (Header(request, "X-Api-Key") != api_key || Header(request, "X-Api-Secret") != api_secret) {
    return Error(401, "bad_api_key");
  }
  const std::vector<std::string> parts = Segments(path);
  // Parsing without exceptions turns malformed text into a discarded value, which is not an object
  // and so ends in the 400 below. An empty body counts as an empty object, which lets GET requests
  // through.
  json body = request.body.empty() ? json::object() : json::parse(request.body, nullptr, false);
  if (!body.is_object()) return Error(400, "malformed_json");
  const std::optional<std::string> session_user = SessionUser(request);

  // Opens a new session for the user and leaves their earlier ones valid; the counter keeps the
  // ids apart.
  auto session_answer = [&](const std::string& user_name) {
    const std::string session = "session-" + std::to_string(next_id_++) + "-0123456789abcdef";
    sessions_[session] = user_name;
    return json{{"user", {{"user_name", user_name}}},
                {"session_id", session},
                {"expires_at", "2026-12-31T00:00:00.000Z"}};
  };

  if (request.method == "POST" && path == "/v1/users") {
    const std::string user_name = body.value("user_name", "");
    if (user_name.empty()) return Error(400, "invalid_field");
    if (HasUser(user_name)) return Error(409, "user_exists");
    users_[user_name] = User{body.value("password", ""), body.value("email", "")};
    return Json(201, session_answer(user_name));
  }
  if (request.method == "POST" && path == "/v1/sessions") {
    const std::string user_name = body.value("user_name", "");
    auto found = users_.find(user_name);
    // An unknown user and a wrong password get the same answer.
    if (found == users_.end() || found->second.password != body.value("password", "")) {
      return Error(401, "bad_credentials");
    }
    return Json(200, session_answer(user_name));
  }
  // The database and collection are echoed from the path but not stored, so an id is found under
  // whichever collection the request names. Other methods or segment counts fall through to the
  // final 404.
  if (parts.size() >= 4 && parts[0] == "v1" && parts[1] == "documents") {
    if (!session_user) return Error(401, "no_session");
    const std::string text = body.value("document", "");
    auto document_json = [&](const Document& d) {
      return json{{"id", d.id},
                  {"db", parts[2]},
                  {"collection", parts[3]},
                  {"owner", d.owner},
                  {"document", d.text},
                  {"created_at", "2026-01-01T00:00:00.000Z"},
                  {"updated_at", "2026-01-02T00:00:00.000Z"}};
    };
    if (request.method == "POST" && parts.size() == 4) {
      documents_.push_back(Document{std::to_string(next_id_++), *session_user, text});
      return Json(201, {{"documents", json::array({document_json(documents_.back())})}});
    }
    if (request.method == "PUT" && parts.size() == 5) {
      for (Document& d : documents_) {
        if (d.id != parts[4]) continue;
        // Ownership is checked once the id has matched, so another user's document gives 403 and
        // an unknown id 404.
        if (d.owner != *session_user) return Error(403, "forbidden");
        d.text = text;
        return Json(200, {{"documents", json::array({document_json(d)})}});
      }
      return Error(404, "not_found");
    }
  }
  if (parts.size() == 4 && parts[0] == "v1" && parts[1] == "boards") {
    const std::string& board = parts[2];
    if (request.method == "POST" && parts[3] == "scores") {
      if (!session_user) return Error(401, "no_session");
      if (body.value("user_name", "") != *session_user) return Error(403, "forbidden");
      // Fractions such as 1.5 and numbers sent as strings are refused.
      if (!body.contains("score") || !body["score"].is_number_integer()) {
        return Error(400, "invalid_field");
      }
      const Score& score = SetScore(board, *session_user, body["score"].get<std::int64_t>());
      return Json(200, {{"scores", json::array({ScoreJson(board, score, false)})}});
    }
    if (request.method == "GET" && parts[3] == "top") {
      json scores = json::array();
      int rank = 0;
      for (const Score* score : Ranked(board)) {
        // The list ends after ten scores; a count in the request is not read.
        if (++rank > 10) break;
        json item = ScoreJson(board, *score, true);
        item["documents"] = json::array();
        for (const Document& d : DocumentsOf(score->user_name)) {
          item["documents"].push_back({{"id", d.id}, {"owner", d.owner}, {"document", d.text}});
        }
        scores.push_back(item);
      }
      return Json(200, {{"scores", scores}});
    }
  }
  if (parts.size() == 5 && parts[0] == "v1" && parts[1] == "boards" && parts[3] == "ranks" &&
      request.method == "GET") {
    for (const Score* score : Ranked(parts[2])) {
      if (score->user_name == parts[4]) {
        return Json(200, {{"scores", json::array({ScoreJson(parts[2], *score, true)})}});
      }
    }
    return Error(404, "not_found");
  }
  if (parts.size() == 3 && parts[0] == "v1" && parts[1] == "scores" && request.method == "PUT") {
    if (!session_user) return Error(401, "no_session");
    for (auto& [board, scores] : boards_) {
      for (Score& score : scores) {
        if (score.id != parts[2]) continue;
        if (score.user_name != *session_user) return Error(403, "forbidden");
        if (!body.contains("score") || !body["score"].is_number_integer()) {
          return Error(400, "invalid_field");
        }
        // The user already has a score on this board, so SetScore updates it in place. Nothing is
        // added to the map or the vector being walked, and both loops stay valid.
        const Score& changed = SetScore(board, score.user_name, body["score"].get<std::int64_t>());
        return Json(200, {{"scores", json::array({ScoreJson(board, changed, false)})}});
      }
    }
    return Error(404, "not_found");
  }
  return Error(404, "not_found");
}

}  // namespace bs::testing_support
