#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/accounts/backend_records.h"
#include "game/accounts/backend_settings.h"
#include "platform/http/http_types.h"

namespace bs {

class HttpSystem;
class Log;

// Typed requests of the backend's JSON API. Each one answers later on the main thread through
// exactly one of its two callbacks. An answer that arrives after this client is gone is dropped,
// so that an unloaded menu is never called back.
class BackendClient {
 public:
  template <class T>
  using Ok = std::function<void(const T&)>;
  using Fail = std::function<void(const BackendError&)>;

  // Without an HttpSystem every request fails with "no_answer".
  BackendClient(HttpSystem* http, BackendSettings settings);

  // Writes one line per request and answer (method, path, status; never keys or sessions).
  void SetDebugLog(Log* log) { debug_log_ = log; }
  const BackendSettings& settings() const { return settings_; }

  void CreateUser(std::string_view user_name, std::string_view password, std::string_view email,
                  Ok<BackendUser> ok, Fail fail);
  void Authenticate(std::string_view user_name, std::string_view password, Ok<BackendUser> ok,
                    Fail fail);

  void InsertDocument(std::string_view session, std::string_view db, std::string_view collection,
                      std::string_view document, Ok<std::vector<BackendDocument>> ok, Fail fail);
  void UpdateDocument(std::string_view session, std::string_view db, std::string_view collection,
                      std::string_view id, std::string_view document,
                      Ok<std::vector<BackendDocument>> ok, Fail fail);

  void SaveUserScore(std::string_view session, std::string_view board, std::string_view user_name,
                     std::int64_t score, Ok<std::vector<BackendScore>> ok, Fail fail);
  void EditScore(std::string_view session, std::string_view score_id, std::int64_t score,
                 Ok<std::vector<BackendScore>> ok, Fail fail);
  // With `db` and `collection` set, each score carries its user's documents of that collection.
  void GetTopRankers(std::string_view board, int n, std::string_view db,
                     std::string_view collection, Ok<std::vector<BackendScore>> ok, Fail fail);
  void GetUserRanking(std::string_view board, std::string_view user_name,
                      Ok<std::vector<BackendScore>> ok, Fail fail);

  // The player's saved game of that name: open (made empty when there is none), read, write.
  void OpenSavedGame(std::string_view session, std::string_view player, std::string_view name,
                     Ok<BackendSavedGame> ok, Fail fail);
  void ReadSavedGame(std::string_view session, std::string_view player, std::string_view name,
                     Ok<BackendSavedGame> ok, Fail fail);
  void WriteSavedGame(std::string_view session, std::string_view player, std::string_view name,
                      std::string_view data, std::int64_t played_time_ms,
                      std::string_view description, Ok<BackendSavedGame> ok, Fail fail);

  // A usage event with its named text parameters; the session, when not empty, ties it to the
  // player's account.
  void ReportEvent(std::string_view session, std::string_view name,
                   const std::vector<std::pair<std::string, std::string>>& parameters,
                   std::function<void()> ok, Fail fail);

 private:
  void Send(std::string method, std::string path, std::string body, std::string_view session,
            std::function<void(const std::string& body)> on_body, Fail fail);

  HttpSystem* http_;
  BackendSettings settings_;
  Log* debug_log_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace bs
