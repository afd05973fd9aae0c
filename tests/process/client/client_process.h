#pragma once
// Runs the real broadside program for a test, reading what it prints while it runs.

#include <sys/types.h>

#include <string>
#include <vector>

namespace bs {

class ClientProcess {
 public:
  // Starts the program with these arguments, its output and errors on one pipe, in this
  // process's environment with the given "NAME=value" entries added or replaced (a bare "NAME"
  // removes one). On failure started() is false and output() says why.
  explicit ClientProcess(const std::vector<std::string>& args,
                         const std::vector<std::string>& environment = {});
  ~ClientProcess();
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;

  bool started() const { return pid_ > 0 || exited_; }
  const std::string& output() const { return output_; }
  // The whole lines printed so far.
  std::vector<std::string> lines() const;
  // Reads until the output holds text (true), the program ends or timeout_s passes (false).
  bool WaitForOutput(const std::string& text, double timeout_s);
  // Reads until a whole line holds text: that line, or "" when the program ends or timeout_s
  // passes first.
  std::string WaitForLine(const std::string& text, double timeout_s);
  // Reads what has arrived, without waiting, so that a talkative program never blocks on a full
  // pipe while the test watches another.
  void Drain();
  void Signal(int signal_number);
  // Reads until the program exits (at most timeout_s): its exit code, 128 + the signal that
  // killed it, or -1 on a time-out.
  int Wait(double timeout_s);

 private:
  // Reads what is there within wait_ms; false once the pipe is closed.
  bool ReadSome(int wait_ms);

  pid_t pid_ = -1;
  int out_fd_ = -1;
  bool exited_ = false;
  std::string output_;
};

}  // namespace bs
