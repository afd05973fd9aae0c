#pragma once
// How one direction of an in-memory link behaves. Like the TCP connection under a WebSocket,
// the link never drops or reorders a frame: a "lost" frame is resent after the retransmit
// delay, and every frame waits for the ones before it, so jitter and loss show as delay.

namespace bs::net {

struct LinkSettings {
  double latency_s = 0.02;    // one-way delay
  double jitter_s = 0;        // each frame's delay varies by up to this much either way
  double loss = 0;            // share of frames lost once and resent, 0..1
  double retransmit_s = 0.2;  // extra delay of a resent frame
};

}  // namespace bs::net
