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
  explicit HttpTestClient(int port);
  ~HttpTestClient();
  HttpTestClient(const HttpTestClient&) = delete;
  HttpTestClient& operator=(const HttpTestClient&) = delete;

  using Headers = std::vector<std::pair<std::string, std::string>>;
  HttpAnswer Send(const std::string& method, const std::string& target, const std::string& body,
                  const Headers& headers);
  // Writes bytes as they are and reads one answer: for requests that are not valid HTTP.
  HttpAnswer SendRaw(const std::string& bytes);

 private:
  void Connect();
  void Close();
  HttpAnswer ReadAnswer();

  int port_;
  int fd_ = -1;
  std::string pending_;
};

}  // namespace bs::backend::test
