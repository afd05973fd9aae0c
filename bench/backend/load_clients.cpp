/*
 * Speaks just enough HTTP and Redis protocol for the load bench, over blocking sockets to this
 * machine. Both clients build a whole request in memory, write it, then parse the reply through
 * LineConnection's buffer. A reply must be read to its end before the next request, because
 * leftover bytes would be taken for the start of the next answer. Failures surface as exceptions,
 * and a connection serves one thread at a time.
 */
#include "bench/backend/load_clients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace bs::backend::bench {

LineConnection::LineConnection(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // The destructor does not run when a constructor throws, so the socket is closed here.
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("cannot connect to port " + std::to_string(port));
  }
  // Turns off Nagle's algorithm, so that small requests are not held back and counted as server
  // time.
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

LineConnection::~LineConnection() {
  ::close(fd_);
}

void LineConnection::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // The kernel may take part of the bytes, hence the loop. MSG_NOSIGNAL turns a broken
    // connection into an error instead of a signal that ends the process.
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("send failed");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Adds at least one byte or throws, so the loops that call it make progress. It may move the
// unread bytes to the front and change start_, so callers must look at start_ afresh afterwards.
void LineConnection::Fill() {
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    // Once more than 65536 read bytes have piled up they are dropped; doing it rarely avoids
    // moving the rest on each call.
    start_ = 0;
  } else if (start_ > 65536) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  char chunk[65536];
  ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
  if (n <= 0) throw std::runtime_error("connection closed");
  buffer_.append(chunk, static_cast<std::size_t>(n));
}

std::string LineConnection::ReadLine() {
  std::size_t end;
  while ((end = buffer_.find("\r\n", start_)) == std::string::npos) Fill();
  std::string line = buffer_.substr(start_, end - start_);
  start_ = end + 2;
  return line;
}

std::string LineConnection::ReadExactly(std::size_t size) {
  while (buffer_.size() - start_ < size) Fill();
  std::string bytes = buffer_.substr(start_, size);
  start_ += size;
  return bytes;
}

BenchHttpClient::BenchHttpClient(int port, std::string api_key, std::string api_secret)
    : connection_(port),
      headers_("Host: 127.0.0.1\r\nX-Api-Key: " + api_key + "\r\nX-Api-Secret: " + api_secret +
               "\r\n") {}

int BenchHttpClient::Send(std::string_view method, std::string_view target, std::string_view body,
                          std::string* answer) {
  request_.clear();
  request_.append(method).append(" ").append(target).append(" HTTP/1.1\r\n").append(headers_);
  if (!session_.empty()) request_.append("Authorization: Bearer ").append(session_).append("\r\n");
  if (!body.empty()) {
    request_.append("Content-Type: application/json\r\nContent-Length: ")
        .append(std::to_string(body.size()))
        .append("\r\n");
  }
  request_.append("\r\n").append(body);
  connection_.Write(request_);
  std::string status_line = connection_.ReadLine();
  // In "HTTP/1.1 200 OK" the status code begins at index 9.
  int status = std::stoi(status_line.substr(9, 3));
  std::size_t length = 0;
  // The blank line ends the headers. Without a Content-Length in one of the two spellings, the
  // body counts as empty.
  for (std::string line = connection_.ReadLine(); !line.empty(); line = connection_.ReadLine()) {
    if (line.size() > 15 && (line[0] == 'C' || line[0] == 'c') &&
        (line.compare(0, 15, "Content-Length:") == 0 ||
         line.compare(0, 15, "content-length:") == 0)) {
      length = std::stoul(line.substr(15));
    }
  }
  // Read even when the caller wants no answer, to leave the connection at the next response.
  std::string bytes = connection_.ReadExactly(length);
  if (answer) *answer = std::move(bytes);
  return status;
}

BenchRedisClient::BenchRedisClient(int port) : connection_(port) {}

// DEL W2026 becomes *2, $3, DEL, $5, W2026, each followed by a line break. Lengths are in bytes.
void BenchRedisClient::Encode(const std::vector<std::string>& words, std::string* out) {
  out->append("*").append(std::to_string(words.size())).append("\r\n");
  for (const std::string& word : words) {
    out->append("$").append(std::to_string(word.size())).append("\r\n").append(word).append("\r\n");
  }
}

void BenchRedisClient::ReadReply(std::vector<std::string>* out) {
  std::string line = connection_.ReadLine();
  if (line.empty()) throw std::runtime_error("empty Redis reply");
  switch (line[0]) {
    case '+':
    case ':':
      out->push_back(line.substr(1));
      return;
    case '-':
      throw std::runtime_error("Redis: " + line.substr(1));
    case '$': {
      long size = std::stol(line.substr(1));
      // A length of -1 is Redis's nil.
      if (size < 0) {
        out->emplace_back();
        return;
      }
      out->push_back(connection_.ReadExactly(static_cast<std::size_t>(size)));
      // Skips the line break after the text, which its length does not include.
      connection_.ReadExactly(2);
      return;
    }
    case '*': {
      long count = std::stol(line.substr(1));
      // Nested arrays land in the same flat list, so their borders are lost.
      for (long i = 0; i < count; ++i) ReadReply(out);
      return;
    }
    default:
      throw std::runtime_error("unexpected Redis reply: " + line);
  }
}

void BenchRedisClient::Pipeline(const std::vector<std::vector<std::string>>& commands) {
  std::string bytes;
  for (const auto& words : commands) Encode(words, &bytes);
  connection_.Write(bytes);
  std::vector<std::string> ignored;
  for (std::size_t i = 0; i < commands.size(); ++i) ReadReply(&ignored);
}

std::vector<std::string> BenchRedisClient::Command(const std::vector<std::string>& words) {
  std::string bytes;
  Encode(words, &bytes);
  connection_.Write(bytes);
  std::vector<std::string> reply;
  ReadReply(&reply);
  return reply;
}

}  // namespace bs::backend::bench
