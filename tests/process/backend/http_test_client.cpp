/*
 * Speaks just enough HTTP/1.1 over a plain socket to send a request and parse its answer. Send
 * builds the request text and passes it to SendRaw, which connects if needed, writes the bytes and
 * lets ReadAnswer take one answer off the stream. Bytes read beyond that answer wait in pending_
 * for the next one, so pending_ belongs to the current connection. An fd_ of -1 means there is
 * none, and transport failures are thrown as runtime_error, which Send relies on for its retry.
 */
#include "tests/process/backend/http_test_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace bs::backend::test {

// Json() does not throw on a malformed body but gives a value that is not an object, so such an
// answer has an empty code, as does one without an error member.
std::string HttpAnswer::ErrorCode() const {
  nlohmann::json body = Json();
  if (!body.is_object() || !body.contains("error")) return "";
  return body["error"].value("code", "");
}

HttpTestClient::HttpTestClient(int port, std::string source)
    : port_(port), source_(std::move(source)) {}

HttpTestClient::~HttpTestClient() {
  Close();
}

// Call it with no connection open, since fd_ is overwritten. A failed bind or connect closes the
// socket before throwing, so the next attempt starts afresh.
void HttpTestClient::Connect() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) throw std::runtime_error("socket failed");
  if (!source_.empty()) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source_.c_str(), &from.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      Close();
      throw std::runtime_error("cannot bind to " + source_);
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    Close();
    throw std::runtime_error("cannot connect to the backend");
  }
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A read that waits 30 s for bytes fails, and ReadAnswer throws, so a silent server cannot hang
  // a test forever.
  timeval timeout{30, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // Leftovers of the previous connection would otherwise be parsed as the start of the next
  // answer.
  pending_.clear();
}

bool HttpTestClient::ClosedByServer(int wait_ms) {
  if (fd_ < 0) return true;
  pollfd ready{fd_, POLLIN, 0};
  if (::poll(&ready, 1, wait_ms) <= 0) return false;
  char byte;
  // A closed connection also polls as readable, and only the read tells it from data. Peeking
  // leaves a real byte in place for the next answer.
  return ::recv(fd_, &byte, 1, MSG_PEEK) <= 0;
}

void HttpTestClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

HttpAnswer HttpTestClient::Send(const std::string& method, const std::string& target,
                                const std::string& body, const Headers& headers) {
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
  // A POST or PUT with an empty body still states a length of 0, so the server need not guess
  // whether one follows.
  if (!body.empty() || method == "POST" || method == "PUT") {
    request +=
        "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  }
  request += "\r\n" + body;
  // The answer to a HEAD says how long the GET's body would be, and has none.
  answer_has_body_ = method != "HEAD";
  // A kept-alive connection may have been closed by the server since the last answer: one retry.
  for (int attempt = 0;; ++attempt) {
    try {
      return SendRaw(request);
    } catch (const std::runtime_error&) {
      // Closing makes SendRaw connect anew on the second attempt. The whole request is sent again,
      // so the server may see it twice if the connection broke after it was handled.
      Close();
      if (attempt == 1) throw;
    }
  }
}

HttpAnswer HttpTestClient::SendRaw(const std::string& bytes) {
  if (fd_ < 0) Connect();
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed connection into an error instead of a SIGPIPE that would kill the test.
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("send failed");
    sent += static_cast<std::size_t>(n);
  }
  HttpAnswer answer = ReadAnswer();
  // Reset only after success, so the retry of a HEAD still knows that no body follows.
  answer_has_body_ = true;
  auto connection = answer.headers.find("connection");
  if (connection != answer.headers.end() && connection->second == "close") Close();
  return answer;
}

HttpAnswer HttpTestClient::ReadAnswer() {
  auto fill = [&] {
    char chunk[65536];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) throw std::runtime_error("connection closed");
    pending_.append(chunk, static_cast<std::size_t>(n));
  };
  std::size_t end;
  while ((end = pending_.find("\r\n\r\n")) == std::string::npos) fill();
  std::string head = pending_.substr(0, end);
  pending_.erase(0, end + 4);
  HttpAnswer answer;
  std::size_t line_end = head.find("\r\n");
  std::string status_line = head.substr(0, line_end);
  // For "HTTP/1.1 201 Created" the first space is at 8, and the three characters from 9 give 201.
  answer.status = std::stoi(status_line.substr(status_line.find(' ') + 1, 3));
  std::size_t at = line_end == std::string::npos ? head.size() : line_end + 2;
  while (at < head.size()) {
    std::size_t next = head.find("\r\n", at);
    // The head was cut before its final line break, so the last header ends where the head does.
    if (next == std::string::npos) next = head.size();
    std::string line = head.substr(at, next - at);
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      answer.headers[name] = value;
    }
    at = next + 2;
  }
  std::size_t length = 0;
  // Without a stated length, or after a HEAD, the body is taken as empty.
  if (auto found = answer.headers.find("content-length");
      answer_has_body_ && found != answer.headers.end()) {
    length = std::stoul(found->second);
  }
  while (pending_.size() < length) fill();
  answer.body = pending_.substr(0, length);
  pending_.erase(0, length);
  return answer;
}

}  // namespace bs::backend::test
