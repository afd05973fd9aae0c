/*
 * Fetches a small version file and uses the answer twice: a non-empty body with a 2xx status marks
 * the internet as working, and one that differs from currentVersion brings up the main menu's
 * update prompt. Start launches the check as a routine, which waits frame by frame until a
 * callback marks the request finished. The flag lives in the World's context and is only ever
 * raised here.
 */
#include "game/accounts/version_control.h"

#include <memory>

#include "engine/core/world.h"
#include "game/accounts/backend_settings.h"
#include "game/menus/main_menu.h"
#include "platform/http/http_system.h"

namespace bs {

namespace {

// The version file is a few characters; anything much longer is not it.
constexpr std::size_t kMaxVersionFileBytes = 4096;

}  // namespace

bool VersionControl::IS_INTERNET_OK(World& world) {
  return world.Context<InternetState>().IS_INTERNET_OK;
}

void VersionControl::Start() {
  CheckInternetAndVersion();
}

void VersionControl::CheckInternetAndVersion() {
  StartRoutine(Check());
}

Routine VersionControl::Check() {
  HttpSystem* http = world().FindSystem<HttpSystem>();
  if (http == nullptr) co_return;
  const BackendSettings& settings = world().Context<BackendSettings>();

  struct Answer {
    bool finished = false;
    std::string text;
  };
  // Shared ownership keeps the answer alive for the callbacks even if the routine ends first.
  auto answer = std::make_shared<Answer>();
  HttpRequest request;
  request.url = url.empty() ? settings.version_url : url;
  request.timeout_seconds = settings.timeout_seconds;
  request.max_answer_bytes = kMaxVersionFileBytes;
  http->Send(
      std::move(request),
      [answer](const HttpResponse& response) {
        // An error page is no version file.
        if (response.status >= 200 && response.status <= 299) answer->text = response.body;
        answer->finished = true;
      },
      [answer](const HttpError&) { answer->finished = true; });
  while (!answer->finished) co_await NextFrame{};

  // Transport errors, other statuses and empty bodies all stop here, leaving the flag as it was.
  if (answer->text.empty()) co_return;
  world().Context<InternetState>().IS_INTERNET_OK = true;
  // The body is compared untrimmed, so even a trailing newline counts as a difference.
  if (answer->text != currentVersion) {
    if (MainMenu* menu = world().Find<MainMenu>()) {
      menu->CallUpdateYourGame();
    } else {
      world().log().Info("CallUpdateYourGame: no main menu in this scene");
    }
  }
}

}  // namespace bs
