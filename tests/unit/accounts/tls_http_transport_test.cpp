/*
 * Checks over real TLS connections on the loopback address which server certificates
 * BeastHttpTransport accepts. Each test creates a certificate, starts a TlsServer with it on its
 * own thread and calls Fetch, which turns the transport's callback into a returned outcome. The
 * certificate counts as trusted when its PEM file is passed as ca_file. The server handles a
 * single connection, so a test needs a new one for each fetch.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/http/beast_http_transport.h"

namespace bs {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A self-signed certificate for one subject alternative name ("IP:127.0.0.1", "DNS:x.example").
struct Certificate {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, X509_free};

  explicit Certificate(const std::string& alt_name) {
    key.reset(EVP_EC_gen("P-256"));
    cert.reset(X509_new());
    // The stored value is one less than the version: 2 means X.509 version 3, which extensions
    // require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("broadside test"), -1, -1, 0);
    // Issuer and subject are the same name, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, alt_name},
                              std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
      X509_add_ext(cert.get(), extension, -1);
      // X509_add_ext stores a copy, so the extension made here still has to be freed.
      X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    X509_sign(cert.get(), key.get(), EVP_sha256());
  }

  void WritePem(const std::filesystem::path& path) const {
    FILE* file = std::fopen(path.c_str(), "w");
    PEM_write_X509(file, cert.get());
    std::fclose(file);
  }
};

// Accepts one TLS connection with the certificate and answers one request with "secure".
class TlsServer {
 public:
  // Port 0 lets the system pick a free port, which port() reads back. The acceptor already listens
  // when the constructor ends, so a client may connect before the thread reaches accept. The
  // thread starts last because Serve uses the certificate and key.
  explicit TlsServer(const Certificate& certificate)
      : tls_(asio::ssl::context::tls_server),
        acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    SSL_CTX_use_certificate(tls_.native_handle(), certificate.cert.get());
    SSL_CTX_use_PrivateKey(tls_.native_handle(), certificate.key.get());
    thread_ = std::thread([this] { Serve(); });
  }
  // Serve blocks in accept until a client connects, so a test must make a connection or this join
  // waits forever.
  ~TlsServer() { thread_.join(); }
  int port() const { return acceptor_.local_endpoint().port(); }

 private:
  void Serve() {
    // Errors go into this variable instead of being thrown, since an exception leaving the thread
    // would end the process. A client that refuses the certificate breaks the handshake, and Serve
    // then simply returns.
    boost::system::error_code error;
    asio::ssl::stream<tcp::socket> stream(io_, tls_);
    acceptor_.accept(stream.next_layer(), error);
    if (error) return;
    stream.handshake(asio::ssl::stream_base::server, error);
    if (error) return;
    asio::streambuf buffer;
    asio::read_until(stream, buffer, "\r\n\r\n", error);
    if (error) return;
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecure";
    asio::write(stream, asio::buffer(answer), error);
    stream.shutdown(error);
  }

  asio::io_context io_;
  asio::ssl::context tls_;
  tcp::acceptor acceptor_;
  std::thread thread_;
};

HttpOutcome Fetch(const std::string& ca_file, const std::string& url) {
  BeastHttpOptions options;
  options.ca_file = ca_file;
  BeastHttpTransport transport(options);
  // The callback shares ownership of the promise, so an answer that comes after Fetch gave up
  // still has somewhere to go.
  auto promise = std::make_shared<std::promise<HttpOutcome>>();
  auto future = promise->get_future();
  HttpRequest request;
  request.url = url;
  // Shorter than the 10 seconds waited below, so the transport can report its own timeout before
  // the test gives up.
  request.timeout_seconds = 5;
  transport.Start(request, [promise](HttpOutcome outcome) { promise->set_value(outcome); });
  if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    return HttpError{HttpErrorKind::kShutdown, "test gave up"};
  }
  return future.get();
}

class SecureRequests : public testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test runs at the same time from sharing one trusted.pem.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("tls-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Trust(const Certificate& certificate) {
    const auto path = dir_ / "trusted.pem";
    certificate.WritePem(path);
    return path.string();
  }
  std::filesystem::path dir_;
};

TEST_F(SecureRequests, TrustedCertificateForTheAddressIsAccepted) {
  Certificate certificate("IP:127.0.0.1");
  TlsServer server(certificate);
  HttpOutcome outcome =
      Fetch(Trust(certificate), "https://127.0.0.1:" + std::to_string(server.port()) + "/");
  // The streamed part is evaluated only when the assertion fails, so std::get<HttpError> doesn't
  // throw for a good response.
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(outcome))
      << std::get<HttpError>(outcome).message;
  EXPECT_EQ(std::get<HttpResponse>(outcome).body, "secure");
}

TEST_F(SecureRequests, CertificateNobodyVouchesForIsRefused) {
  Certificate certificate("IP:127.0.0.1");
  TlsServer server(certificate);
  // The certificate names the right address, but no CA file is given, so missing trust is the one
  // reason to refuse it.
  HttpOutcome outcome = Fetch("", "https://127.0.0.1:" + std::to_string(server.port()) + "/");
  ASSERT_TRUE(std::holds_alternative<HttpError>(outcome));
  EXPECT_EQ(std::get<HttpError>(outcome).kind, HttpErrorKind::kTls);
}

TEST_F(SecureRequests, TrustedCertificateForAnotherHostIsRefused) {
  // Here the file makes the certificate trusted, and just the name differs from the address in the
  // URL. A transport that skipped the host check would accept it.
  Certificate certificate("DNS:other.example");
  TlsServer server(certificate);
  HttpOutcome outcome =
      Fetch(Trust(certificate), "https://127.0.0.1:" + std::to_string(server.port()) + "/");
  ASSERT_TRUE(std::holds_alternative<HttpError>(outcome));
  EXPECT_EQ(std::get<HttpError>(outcome).kind, HttpErrorKind::kTls);
}

}  // namespace
}  // namespace bs
