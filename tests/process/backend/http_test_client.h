#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace bs::backend::test {

struct HttpAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
  std::string ErrorCode() const;
};

// A small blocking HTTP/1.1 client over one keep-alive loopback connection, reconnecting when the
// server closed it. Enough to drive the backend from tests.
class HttpTestClient {
 public:
  // Connects from `source` (a loopback address such as 127.0.0.2) when given.
  explicit HttpTestClient(int port, std::string source = "");
  ~HttpTestClient();
  HttpTestClient(const HttpTestClient&) = delete;
  HttpTestClient& operator=(const HttpTestClient&) = delete;

  using Headers = std::vector<std::pair<std::string, std::string>>;
  HttpAnswer Send(const std::string& method, const std::string& target, const std::string& body,
                  const Headers& headers);
  // Writes bytes as they are and reads one answer: for requests that are not valid HTTP.
  HttpAnswer SendRaw(const std::string& bytes);
  // Opens the connection without sending anything.
  void Connect();
  void Close();
  // True when the server closed the connection (waits up to `wait_ms` for it).
  bool ClosedByServer(int wait_ms);

 private:
  HttpAnswer ReadAnswer();

  int port_;
  std::string source_;
  int fd_ = -1;
  std::string pending_;
  bool answer_has_body_ = true;
};

}  // namespace bs::backend::test
