// The browser tests' check of the page's web requests and device, built for the page:
//   broadside_web_platform_tool fetch URL MAX_ANSWER_BYTES   one GET through the World's
//                                                            requests, then its answer or error
//   broadside_web_platform_tool open URL                     the device opens the address
//   broadside_web_platform_tool vibrate                      the device vibrates
// Each ends with "done".
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "platform/http/fetch_http_transport.h"
#include "platform/http/http_system.h"
#include "platform/window/browser_device.h"

namespace {

struct FetchRun {
  bs::World world;
  bool answered = false;
};

void Done() {
  std::cout << "done" << std::endl;
}

void StepUntilAnswered(void* data) {
  auto* run = static_cast<FetchRun*>(data);
  run->world.Step(bs::World::kDefaultFrameTime);
  if (!run->answered) return;
  emscripten_cancel_main_loop();
  delete run;
  Done();
}

void Fetch(const std::string& url, std::size_t max_answer_bytes) {
  auto* run = new FetchRun;
  auto& http = run->world.AddSystem<bs::HttpSystem>(std::make_unique<bs::FetchHttpTransport>());
  bs::HttpRequest request;
  request.url = url;
  request.max_answer_bytes = max_answer_bytes;
  http.Send(
      request,
      [run](const bs::HttpResponse& response) {
        std::cout << "status " << response.status << " bytes " << response.body.size() << " type "
                  << response.Header("Content-Type") << " body " << response.body.substr(0, 15)
                  << std::endl;
        run->answered = true;
      },
      [run](const bs::HttpError& error) {
        std::cout << "error " << bs::ToString(error.kind) << ": " << error.message << std::endl;
        run->answered = true;
      });
  emscripten_set_main_loop_arg(StepUntilAnswered, run, 0, false);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "fetch" && argc == 4) {
    Fetch(argv[2], std::stoul(argv[3]));
    return 0;
  }
  bs::World world;
  world.log().SetEcho(&std::cout);
  bs::BrowserDevice device(world.log());
  if (command == "open" && argc == 3) {
    device.OpenUrl(argv[2]);
  } else if (command == "vibrate" && argc == 2) {
    device.Vibrate();
  } else {
    std::cerr << "usage: broadside_web_platform_tool fetch URL MAX_ANSWER_BYTES | open URL | "
                 "vibrate\n";
    return 2;
  }
  Done();
  return 0;
}
