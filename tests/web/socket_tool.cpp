// The browser tests' WebSocket check, built for the page: opens the page's WebSocket transport
// to an address, sends one frame once it is open, and prints every event until the connection
// ends or the seconds run out.
//   broadside_web_socket_tool ADDRESS HEX_FRAME SECONDS
// Prints "opened", "frame <bytes>", "closed was_open=0|1 refused_insecure=0|1 bad_address=0|1
// reason=...", then "done".
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/websocket/browser_websocket_transport.h"

namespace {

struct SocketRun {
  std::unique_ptr<bs::BrowserWebSocketTransport> transport;
  std::vector<std::uint8_t> frame;
  double end_ms = 0.0;
};

std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

void Finish(SocketRun* run) {
  emscripten_cancel_main_loop();
  std::cout << "done" << std::endl;
  delete run;
}

void Step(void* data) {
  auto* run = static_cast<SocketRun*>(data);
  for (const bs::net::TransportEvent& event : run->transport->Poll()) {
    switch (event.kind) {
      case bs::net::TransportEvent::Kind::kOpened:
        std::cout << "opened confidential=" << run->transport->confidential() << std::endl;
        run->transport->Send(run->frame);
        break;
      case bs::net::TransportEvent::Kind::kFrame:
        std::cout << "frame " << event.frame.size() << std::endl;
        break;
      case bs::net::TransportEvent::Kind::kClosed:
        std::cout << "closed was_open=" << event.was_open
                  << " refused_insecure=" << event.refused_insecure
                  << " bad_address=" << event.bad_address << " reason=" << event.reason
                  << std::endl;
        Finish(run);
        return;
    }
  }
  if (emscripten_get_now() > run->end_ms) Finish(run);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: broadside_web_socket_tool ADDRESS HEX_FRAME SECONDS\n";
    return 2;
  }
  bs::WebSocketSettings settings;
  settings.address = argv[1];
  auto* run = new SocketRun{std::make_unique<bs::BrowserWebSocketTransport>(settings),
                            FromHex(argv[2]), emscripten_get_now() + std::stod(argv[3]) * 1000.0};
  run->transport->Open();
  emscripten_set_main_loop_arg(Step, run, 0, false);
  return 0;
}
