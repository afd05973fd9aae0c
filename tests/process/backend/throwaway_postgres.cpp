/*
 * Sets up, runs and removes a private PostgreSQL cluster by calling the installed server's own
 * command-line programs. The constructor goes step by step and stops at the first failure, leaving
 * the reason in why_, which is what ok() looks at. The port and the folder stay the same for the
 * object's life, so url() still holds after a Stop and a Start.
 */
#include "tests/process/backend/throwaway_postgres.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace bs::backend::test {
namespace {

// The newest installed server's programs, or empty.
std::filesystem::path PostgresBin() {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  // With the error code passed in, a missing folder gives an empty listing instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    if (std::filesystem::exists(entry.path() / "bin" / "pg_ctl")) found.push_back(entry.path());
  }
  if (found.empty()) return {};
  // Versions are compared as numbers: as text, "16" would sort before "9".
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::atoi(a.filename().c_str()) < std::atoi(b.filename().c_str());
  });
  return found.back() / "bin";
}

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Binding to port 0 lets the system choose a port, and getsockname then tells which. The socket
  // is closed so that the server can take the port.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace

ThrowawayPostgres::ThrowawayPostgres() : bin_(PostgresBin()), port_(FreePort()) {
  if (bin_.empty()) {
    why_ = "no PostgreSQL server is installed";
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "broadside-pg.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    why_ = "no temporary folder";
    return;
  }
  root_ = pattern;
  // mkdtemp opens the folder to its owner alone; this lets other accounts enter and read it.
  std::filesystem::permissions(
      root_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                 std::filesystem::perms::others_exec);
  std::filesystem::create_directories(root_ / "sock");
  // Done after the sock folder is made, so that it changes hands too. As root, Run switches to the
  // postgres account, which must be able to write here.
  if (getuid() == 0 && std::system(("chown -R postgres:postgres " + root_.string()).c_str()) != 0) {
    why_ = "the postgres account cannot own " + root_.string();
    return;
  }
  if (!Run((bin_ / "initdb").string() + " -D " + (root_ / "data").string() +
           " -U broadside --auth=trust >" + (root_ / "initdb.log").string() + " 2>&1")) {
    why_ = "initdb failed (see " + (root_ / "initdb.log").string() + ")";
    return;
  }
  // createdb runs only once Start has succeeded, and Start waits until the server is ready.
  if (!Start() || !Run((bin_ / "createdb").string() + " -h 127.0.0.1 -p " + std::to_string(port_) +
                       " -U broadside broadside")) {
    why_ = "the server did not start (see " + (root_ / "server.log").string() + ")";
  }
}

// An empty root_ means that nothing was created. The server is stopped before its files go, and
// the error code keeps a failed removal from throwing out of a destructor. The logs that why_
// names are removed as well.
ThrowawayPostgres::~ThrowawayPostgres() {
  if (root_.empty()) return;
  Stop();
  std::error_code error;
  std::filesystem::remove_all(root_, error);
}

std::string ThrowawayPostgres::url() const {
  return "postgresql://broadside@127.0.0.1:" + std::to_string(port_) + "/broadside";
}

bool ThrowawayPostgres::Run(const std::string& command) const {
  const std::string as = getuid() == 0 ? "runuser -u postgres -- " : "";
  return std::system((as + command).c_str()) == 0;
}

bool ThrowawayPostgres::Start() {
  // Skipping fsync saves time and risks data only if the machine itself goes down, which does not
  // matter for a cluster this short-lived.
  return Run((bin_ / "pg_ctl").string() + " -D " + (root_ / "data").string() + " -l " +
             (root_ / "server.log").string() + " -w -o \"-p " + std::to_string(port_) + " -k " +
             (root_ / "sock").string() +
             " -c listen_addresses=127.0.0.1 -c fsync=off\" start >/dev/null");
}

bool ThrowawayPostgres::Stop() {
  return Run((bin_ / "pg_ctl").string() + " -D " + (root_ / "data").string() +
             " -m fast -w stop >/dev/null 2>&1");
}

}  // namespace bs::backend::test
