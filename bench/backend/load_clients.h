#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bs::backend::bench {

// A blocking loopback TCP connection with a read buffer, shared by the two clients below.
class LineConnection {
 public:
  explicit LineConnection(int port);
  ~LineConnection();
  LineConnection(const LineConnection&) = delete;
  LineConnection& operator=(const LineConnection&) = delete;

  void Write(std::string_view bytes);
  // Reads up to and without the next "\r\n".
  std::string ReadLine();
  std::string ReadExactly(std::size_t size);

 private:
  void Fill();
  int fd_ = -1;
  std::string buffer_;
  std::size_t start_ = 0;
};

// HTTP/1.1 over one keep-alive connection.
class BenchHttpClient {
 public:
  BenchHttpClient(int port, std::string api_key, std::string api_secret);
  void SetSession(std::string session_id) { session_ = std::move(session_id); }
  // Returns the status; the body goes to *body.
  int Send(std::string_view method, std::string_view target, std::string_view body,
           std::string* answer);

 private:
  LineConnection connection_;
  std::string headers_;
  std::string session_;
  std::string request_;
};

// Redis protocol (RESP2) over one connection.
class BenchRedisClient {
 public:
  explicit BenchRedisClient(int port);
  // Sends one command per entry of commands, then reads every reply (pipelining).
  void Pipeline(const std::vector<std::vector<std::string>>& commands);
  // One command and its reply flattened to texts (nil as "").
  std::vector<std::string> Command(const std::vector<std::string>& words);

 private:
  static void Encode(const std::vector<std::string>& words, std::string* out);
  void ReadReply(std::vector<std::string>* out);
  LineConnection connection_;
};

}  // namespace bs::backend::bench
