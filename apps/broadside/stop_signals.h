#pragma once

namespace bs {

// SIGINT (Ctrl-C in a terminal) and SIGTERM ask the client to end its run the normal way: the
// main loop finishes the frame it is in, then the game hears that the application quits (final
// scoreboard, preferences, network session) and the program exits with 0. A second such signal
// ends the program at once, for a run that no longer reaches the end of its frame.
class StopSignals {
 public:
  // Installs the handlers; call once, before the run starts.
  static void Install();
  // The signal that asked the run to end, or 0 while none has.
  static int Received();
  // "SIGINT" or "SIGTERM" for the log, or nullptr while none has come.
  static const char* ReceivedName();
};

}  // namespace bs
