#pragma once
// A PostgreSQL server of a test's own, in a temporary folder on a free loopback port, that the
// test may stop and start again: the database going away and coming back under running backends
// without touching the server other tests share. Run as the postgres account when the test runs
// as root, since the server refuses root.

#include <filesystem>
#include <string>

namespace bs::backend::test {

class ThrowawayPostgres {
 public:
  // Makes the cluster and a database and starts the server; ok() false (and why() says why) when
  // no PostgreSQL is installed or it did not start.
  ThrowawayPostgres();
  ~ThrowawayPostgres();
  ThrowawayPostgres(const ThrowawayPostgres&) = delete;
  ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  // postgresql://broadside@127.0.0.1:PORT/broadside
  std::string url() const;

  // Stops the server at once (open sessions are cut) and starts it again; true on success.
  bool Stop();
  bool Start();

 private:
  // Runs the command line (as postgres when root); true when it exits 0.
  bool Run(const std::string& command) const;

  std::filesystem::path bin_;
  std::filesystem::path root_;
  int port_ = 0;
  std::string why_;
};

}  // namespace bs::backend::test
