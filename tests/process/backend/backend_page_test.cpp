/*
 * Builds a small web page folder on disk, starts the backend on it with --web-root, and checks
 * over HTTP what the backend serves from it and what it refuses. The fixture lays out the files
 * before the server starts, with a secret file beside the folder as bait. The tests then send
 * requests through Get and compare status, headers and body. Some tests write into the folder
 * while the server runs, so their results depend on files being read afresh rather than remembered
 * from the start.
 */
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/process/backend/backend_fixture.h"

namespace bs::backend::test {
namespace {

namespace fs = std::filesystem;

// The backend serving a folder laid out as the built web page, beside a file outside it that
// no request may reach.
class BackendPageTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the set-up
    // would go on and start a server.
    if (IsSkipped()) return;
    if (dir_.empty()) {
      dir_ = fs::path(::testing::TempDir()) / UniqueName("backend-page-");
      fs::create_directories(dir_);
    }
    page_ = dir_ / "page";
    fs::create_directories(page_ / "modules" / "ciphers");
    Write(dir_ / "secret.txt", "not for the page");
    Write(page_ / "index.html", "<!doctype html><title>page</title>");
    // The length is given because the bytes begin with a zero; built from the bare literal, the
    // string would be empty.
    Write(page_ / "broadside.wasm", std::string("\0asm\1\0\0\0", 8));
    Write(page_ / "broadside.data", "fonts");
    Write(page_ / "picture.png", "png bytes");
    Write(page_ / "modules" / "ciphers" / "aes.js", "export const cbc = 1;");
    Write(page_ / ".hidden", "hidden");
    Write(page_ / "broadside.js", "plain script");
    // Written after broadside.js, so this copy is not older than its file and counts as current.
    // The different text shows which of the two was sent.
    Write(page_ / "broadside.js.gz", "packed script");
    // A gzip copy older than its file is left aside.
    Write(page_ / "stale.js.gz", "old packed script");
    Write(page_ / "stale.js", "new script");
    // The two files are written almost together, so the age is set outright: one hour before
    // stale.js.
    fs::last_write_time(page_ / "stale.js.gz",
                        fs::last_write_time(page_ / "stale.js") - std::chrono::hours(1));
    // The link lies inside the folder but its target lies outside, so a check of the path text
    // alone would let /out.txt through.
    fs::create_symlink(dir_ / "secret.txt", page_ / "out.txt");
    StartServer({"--web-root", page_.string()});
  }

  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the next step. An existing file is replaced.
  static void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // Sends no API key unless the caller passes one, which is why a board path answers 401 below.
  HttpAnswer Get(const std::string& target, HttpTestClient::Headers headers = {},
                 const std::string& method = "GET") {
    return Client().Send(method, target, "", headers);
  }

  fs::path page_;
};

TEST_P(BackendPageTest, ThePageFilesComeWithTheirContentTypes) {
  const struct {
    const char* target;
    const char* type;
    std::string body;
  } cases[] = {
      {"/", "text/html; charset=utf-8", "<!doctype html><title>page</title>"},
      {"/index.html?rooms=ws%3A%2F%2F127.0.0.1%3A8470%2F", "text/html; charset=utf-8",
       "<!doctype html><title>page</title>"},
      {"/broadside.wasm", "application/wasm", std::string("\0asm\1\0\0\0", 8)},
      {"/broadside.data", "application/octet-stream", "fonts"},
      {"/picture.png", "image/png", "png bytes"},
      {"/modules/ciphers/aes.js", "text/javascript; charset=utf-8", "export const cbc = 1;"},
  };
  for (const auto& c : cases) {
    HttpAnswer answer = Get(c.target);
    EXPECT_EQ(answer.status, 200) << c.target;
    EXPECT_EQ(answer.headers["content-type"], c.type) << c.target;
    EXPECT_EQ(answer.body, c.body) << c.target;
    EXPECT_EQ(answer.headers["cache-control"], "no-cache") << c.target;
    EXPECT_FALSE(answer.headers["etag"].empty()) << c.target;
  }
}

TEST_P(BackendPageTest, ABrowserThatTakesGzipGetsTheCompressedCopyWhileItIsCurrent) {
  // The coding name matches in any letter case, and q=0 refuses gzip although the header names it.
  const struct {
    const char* target;
    const char* accept;
    const char* body;
    bool gzip;
  } cases[] = {
      {"/broadside.js", "gzip, deflate, br", "packed script", true},
      {"/broadside.js", "br;q=1.0, GZIP;q=0.5", "packed script", true},
      {"/broadside.js", "", "plain script", false},
      {"/broadside.js", "gzip;q=0", "plain script", false},
      {"/broadside.js", "br", "plain script", false},
      {"/stale.js", "gzip", "new script", false},
  };
  for (const auto& c : cases) {
    HttpTestClient::Headers headers;
    // An empty entry stands for a request with no Accept-Encoding header at all, not one with an
    // empty value.
    if (*c.accept != '\0') headers.emplace_back("Accept-Encoding", c.accept);
    HttpAnswer answer = Get(c.target, headers);
    EXPECT_EQ(answer.status, 200) << c.target << " " << c.accept;
    EXPECT_EQ(answer.body, c.body) << c.target << " " << c.accept;
    EXPECT_EQ(answer.headers["content-encoding"], c.gzip ? "gzip" : "") << c.accept;
    EXPECT_EQ(answer.headers["content-type"], "text/javascript; charset=utf-8");
    // Expected on the plain answers too, since a cache must keep both forms of one address apart.
    EXPECT_EQ(answer.headers["vary"], "Accept-Encoding");
  }
}

TEST_P(BackendPageTest, NoPathLeavesTheFolder) {
  // Covers parent steps, plain and encoded, encoded slashes, backslashes, a link, a dot file, a
  // zero byte, folders and a broken escape. Some of these name files that exist, yet each must
  // look the same as a missing one.
  for (const char* target :
       {"/../secret.txt", "/%2e%2e/secret.txt", "/modules/..%2F..%2Fsecret.txt",
        "/modules%2Fciphers%2Faes.js", "/modules\\ciphers\\aes.js", "/out.txt", "/.hidden",
        "/index.html%00.png", "//index.html", "/modules/", "/modules", "/missing.js", "/%zz"}) {
    HttpAnswer answer = Get(target);
    EXPECT_EQ(answer.status, 404) << target;
    EXPECT_EQ(answer.ErrorCode(), "not_found") << target;
    EXPECT_EQ(answer.body.find("not for the page"), std::string::npos) << target;
  }
}

TEST_P(BackendPageTest, OnlyGetAndHeadReadThePageAndTheApiKeepsItsPaths) {
  HttpAnswer head = Get("/broadside.wasm", {}, "HEAD");
  EXPECT_EQ(head.status, 200);
  // HEAD reports the size GET would send, 8 bytes here, while the body stays empty.
  EXPECT_EQ(head.headers["content-length"], "8");
  EXPECT_EQ(head.headers["content-type"], "application/wasm");
  EXPECT_TRUE(head.body.empty());
  // The connection still serves the next request after the bodiless answer.
  EXPECT_EQ(Get("/broadside.data").body, "fonts");

  HttpAnswer post = Client().Send("POST", "/index.html", "{}", {});
  EXPECT_EQ(post.status, 405);
  EXPECT_EQ(post.headers["allow"], "GET, HEAD");

  // The API answers this path itself, so a page file of the same name must not hide its "2.0".
  Write(page_ / "version.txt", "a file of the page");
  EXPECT_EQ(Get("/version.txt").body, "2.0");
  EXPECT_EQ(Get("/healthz").status, 200);
  // A 401 shows that the request reached the API; the page would have answered 404.
  EXPECT_EQ(Get("/v1/boards/W2026/top").status, 401);
}

TEST_P(BackendPageTest, AnUnchangedFileIsAnsweredWithoutItsBody) {
  HttpAnswer first = Get("/broadside.wasm");
  ASSERT_EQ(first.status, 200);
  const std::string tag = first.headers["etag"];
  HttpAnswer again = Get("/broadside.wasm", {{"If-None-Match", tag}});
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  EXPECT_EQ(again.headers["etag"], tag);

  // A rebuilt file has another tag and is sent whole.
  Write(page_ / "broadside.wasm", std::string("\0asm\1\0\0\0rebuilt", 15));
  // Sends the old tag again: the file is now 15 bytes, 8 from before plus 7 for "rebuilt", so the
  // tag no longer matches and no 304 may come.
  HttpAnswer rebuilt = Get("/broadside.wasm", {{"If-None-Match", tag}});
  EXPECT_EQ(rebuilt.status, 200);
  EXPECT_EQ(rebuilt.body.size(), 15u);
  EXPECT_NE(rebuilt.headers["etag"], tag);
}

TEST_P(BackendPageTest, AWebRootThatIsNoFolderStopsTheStart) {
  std::vector<std::string> flags = BaseFlags();
  flags.insert(flags.end(), {"--web-root", (dir_ / "secret.txt").string()});
  FinishedRun run = RunBackendToTheEnd({}, flags);
  // The exit code means something only after a normal exit; a run killed at its time limit fails
  // here.
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  EXPECT_EQ(WEXITSTATUS(run.status), 2) << run.output;
  EXPECT_NE(run.output.find("--web-root must be the folder of the built page"), std::string::npos)
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(Storage, BackendPageTest, ::testing::Values("sqlite"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace bs::backend::test
