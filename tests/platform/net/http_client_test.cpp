/*
 * Sends requests from a real Engine to servers inside the test process and checks what comes back,
 * on which frame and after how long. The fixture registers one route per kind of reply; ports that
 * answer with non-HTTP text or not at all cover what a proper server would not do. A request gives
 * a Pending that is completed while frames run, so each test has to run frames before reading it.
 * Headless engines wait for the network inside the frame and windowed ones do not, and the tests
 * cover both.
 */
#include "platform/net/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/net/local_server.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Awaits one reply in a routine and notes the frame it resumed in, as game code would.
class Fetcher : public Component {
  PM_COMPONENT(Fetcher)
 public:
  struct Seen {
    std::string label;
    // The frame count at the moment the routine resumed, not when it asked.
    uint64_t frame;
    HttpResult result;
  };
  std::vector<Seen> seen;

  void fetch(std::string label, std::string url) { StartCoroutine(run(std::move(label), std::move(url))); }

 private:
  // Takes its strings by value because the routine outlives the call to fetch: references to that
  // call's arguments would dangle after the co_await.
  Routine run(std::string label, std::string url) {
    HttpResult r = co_await engine().extension<HttpClient>().get(url);
    seen.push_back({label, engine().frameCount(), r});
  }
};

PM_DEFINE_COMPONENT(Fetcher, ::pm::Component, [](auto&) {})

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      // The explicit length keeps the zero byte and what follows it (2 + 1 + 5 = 8); without it
      // the text would end at "hi".
      res.set_content(std::string("hi\0there", 8), "application/octet-stream");
    });
    // Echoes the request's headers other than the ones every GET carries.
    server.server.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
      std::string extra;
      for (const auto& [name, value] : req.headers) {
        // Host and Accept come from the client. The four address and port entries are added by
        // httplib on the server side and were never sent, so they must not count as the client's
        // headers.
        if (name != "Host" && name != "Accept" && name != "REMOTE_ADDR" && name != "REMOTE_PORT" &&
            name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
          extra += name + ": " + value + "\n";
        }
      }
      res.set_content(extra, "text/plain");
    });
    server.server.Get("/old",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server.server.Get("/elsewhere", [this](const httplib::Request&, httplib::Response& res) {
      // The port is asked for when a request is handled, by which time server.start() has run.
      res.set_redirect("http://localhost:" + std::to_string(server.port()) +
                       "/hello");  // same server, another host
    });
    server.server.Get("/other-port", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://127.0.0.1:" + std::to_string(closedPort()) + "/hello");
    });
    server.server.Get("/other-scheme", [this](const httplib::Request&, httplib::Response& res) {
      // Host and port stay the same, so the scheme alone makes this another origin.
      res.set_redirect("https://127.0.0.1:" + std::to_string(server.port()) + "/hello");
    });
    server.server.Get("/loop",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.server.Get("/fail500", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no", "text/plain");
    });
    server.server.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    // No declared length: the cap has to be enforced while the body streams in.
    server.server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      size_t total = std::stoul(req.matches[1]);
      // httplib calls this repeatedly with the number of bytes sent so far. For 1025 bytes it
      // writes three parts of 300 and one of 125, so a cap of 1024 is only passed in the fourth
      // part.
      res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        std::string part(std::min<size_t>(total - offset, 300), 'y');
        return sink.write(part.data(), part.size());
      });
    });
    server.server.Get(R"(/slow/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
      res.set_content("late", "text/plain");
    });
    // Last, so that no request can arrive before its route exists.
    server.start();
  }

  // Runs frames until the reply is in (bounded).
  HttpResult fetch(Engine& e, const std::string& url, size_t maxBytes = HttpClient::kDefaultMaxBytes) {
    Pending<HttpResult> p = e.extension<HttpClient>().get(url, maxBytes);
    // A headless frame waits for the reply, so 50 frames are ample even for slow ones; the limit
    // only stops a request that never completes from hanging the test.
    for (int i = 0; i < 50 && !p.done(); ++i) e.runFrame();
    EXPECT_TRUE(p.done()) << url;
    // await_resume is called directly to read the reply without a routine. An unfinished request
    // gives a result with an error text instead, since there is no reply to read.
    return p.done() ? p.await_resume() : HttpResult{"never finished", 0, {}};
  }

  LocalServer server;  // first: outlives the engine, whose requests it serves
  Engine engine;       // headless by default
};

TEST_F(HttpClientTest, ReplyCarriesStatusTextAndBytesAndIsInTheTranscript) {
  HttpResult r = fetch(engine, server.url("/hello"));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.text(), std::string("hi\0there", 8));
  ASSERT_EQ(r.bytes().size(), 8u);
  EXPECT_EQ(r.bytes()[2], 0);
  // The request and its reply are separate events, each under the URL.
  EXPECT_EQ(engine.transcript().count("http", server.url("/hello")), 1);
  EXPECT_EQ(engine.transcript().count("http-reply", server.url("/hello")), 1);

  // A plain GET: no headers of the game's own, not even a user agent.
  HttpResult headers = fetch(engine, server.url("/headers"));
  ASSERT_TRUE(headers.ok()) << headers.error;
  EXPECT_EQ(headers.text(), "");

  // Redirects within http are followed.
  HttpResult moved = fetch(engine, server.url("/old"));
  EXPECT_TRUE(moved.ok()) << moved.error;
  EXPECT_EQ(moved.text(), std::string("hi\0there", 8));
}

// Each row pairs a request with a part of the error it must give. Only a part is compared because
// some messages also carry a port or other changing text.
TEST_F(HttpClientTest, FailuresCarryAnErrorTextAndNoBody) {
  struct Case {
    const char* name;
    std::string url;
    size_t maxBytes;
    std::string error;
  };
  // Answers with the greeting of another protocol, which has no HTTP status line to parse.
  RawReplyPort notHttp("SSH-2.0-OpenSSH_9.2\r\n\r\n");
  const std::vector<Case> cases = {
      {"not an HTTP reply", notHttp.url("/campaign"), HttpClient::kDefaultMaxBytes,
       "malformed reply from the server"},
      {"redirect to another host", server.url("/elsewhere"), HttpClient::kDefaultMaxBytes,
       "it leaves http://127.0.0.1:"},
      {"redirect to another port of the host", server.url("/other-port"), HttpClient::kDefaultMaxBytes,
       "it leaves http://127.0.0.1:" + std::to_string(server.port())},
      {"redirect to another scheme on the host", server.url("/other-scheme"), HttpClient::kDefaultMaxBytes,
       "refused: it leaves"},
      {"endless redirects", server.url("/loop"), HttpClient::kDefaultMaxBytes, "more than 3 redirects"},
      {"server error", server.url("/fail500"), HttpClient::kDefaultMaxBytes, "HTTP error 500"},
      {"not found", server.url("/missing"), HttpClient::kDefaultMaxBytes, "HTTP error 404"},
      {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort()) + "/x",
       HttpClient::kDefaultMaxBytes, "Couldn't connect to server"},
      {"file scheme", "file:///etc/hostname", HttpClient::kDefaultMaxBytes, "only http and https"},
      {"redirect to a file", server.url("/to-file"), HttpClient::kDefaultMaxBytes, "only http and https"},
      {"declared length over the cap", server.url("/sized/1025"), 1024, "reply larger than 1 KiB"},
      {"streamed body over the cap", server.url("/chunked/1025"), 1024, "reply larger than 1 KiB"},
      {"over the default cap", server.url("/sized/" + std::to_string((1 << 20) + 1)),
       HttpClient::kDefaultMaxBytes, "reply larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpResult r = fetch(engine, c.url, c.maxBytes);
    EXPECT_FALSE(r.ok());
    EXPECT_THAT(r.error, HasSubstr(c.error));
    // Holds even where the server did send content, as with "broken" from /fail500 or the first
    // parts of the streamed body: a failed result must not carry half a reply.
    EXPECT_TRUE(r.body.empty());
  }
}

TEST_F(HttpClientTest, AReplyOfExactlyTheCapIsAccepted) {
  // With the 1025-byte rows above, this pins the limit as inclusive, both for a length declared up
  // front and for one counted while streaming.
  for (const char* kind : {"/sized/1024", "/chunked/1024"}) {
    HttpResult r = fetch(engine, server.url(kind), 1024);
    EXPECT_TRUE(r.ok()) << kind << ": " << r.error;
    EXPECT_EQ(r.body.size(), 1024u) << kind;
  }
}

TEST_F(HttpClientTest, AServerThatNeverAnswersEndsInTheTimeOut) {
  SilentPort silent;
  // Set before the request is made. The wait then happens inside a headless frame, so fetch itself
  // takes about a second.
  engine.extension<HttpClient>().setRequestTimeout(1);
  auto start = Clock::now();
  HttpResult r = fetch(engine, silent.url("/campaign"));
  double took = secondsSince(start);
  EXPECT_EQ(r.error, "Timeout was reached");
  // Slightly under the full second, to allow for timer rounding; the upper bound is loose for slow
  // machines.
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 5.0);
}

// The frame after a request waits for it, so a routine resumes on the same frame every run,
// however long the server takes; replies come back in the order the requests were made.
TEST_F(HttpClientTest, HeadlessRepliesArriveOnTheNextFrameInRequestOrder) {
  Fetcher& f = engine.createObject("Fetcher").addComponent<Fetcher>();
  engine.runFrame();
  uint64_t asked = engine.frameCount();
  f.fetch("slow", server.url("/slow/300"));
  f.fetch("fast", server.url("/hello"));
  // The returned Pending is dropped at once, yet the request must still reach the server and leave
  // the in-flight list.
  engine.extension<HttpClient>().get(server.url("/sized/3"));  // nobody waits for this one

  // This single frame lasts at least the 300 ms of the slow reply. The fast reply is ready long
  // before, but is handed over second because it was asked for second.
  engine.runFrame();
  ASSERT_EQ(f.seen.size(), 2u);
  EXPECT_EQ(f.seen[0].label, "slow");
  EXPECT_EQ(f.seen[0].frame, asked + 1);
  EXPECT_EQ(f.seen[0].result.text(), "late");
  EXPECT_EQ(f.seen[1].label, "fast");
  EXPECT_EQ(f.seen[1].frame, asked + 1);
  EXPECT_EQ(server.hits("/sized/3"), 1);
  EXPECT_EQ(engine.extension<HttpClient>().inFlight(), 0u);
}

TEST_F(HttpClientTest, WindowedFramesDoNotWaitForTheNetwork) {
  EngineConfig windowed;
  windowed.headless = false;
  Engine live(windowed);
  Pending<HttpResult> p = live.extension<HttpClient>().get(server.url("/slow/400"));
  auto start = Clock::now();
  live.runFrame();
  live.runFrame();
  // Half of the server's 400 ms delay, so a frame that waited for the reply would go over it.
  EXPECT_LT(secondsSince(start), 0.2);
  EXPECT_FALSE(p.done());
  // Up to 3 seconds of real time. The sleeps matter, since frames that do not wait could all be
  // over before the reply arrives.
  for (int i = 0; i < 300 && !p.done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    live.runFrame();
  }
  ASSERT_TRUE(p.done());
  EXPECT_EQ(p.await_resume().text(), "late");
}

TEST_F(HttpClientTest, RequestsStillInFlightAreDroppedWhenTheEngineEnds) {
  SilentPort silent;
  EngineConfig windowed;
  windowed.headless = false;
  // Held by pointer so that the test can end the engine at a chosen moment and time it.
  auto live = std::make_unique<Engine>(windowed);
  Fetcher& f = live->createObject("Fetcher").addComponent<Fetcher>();
  // One request has a routine suspended on it and the next has nobody waiting, so both kinds are
  // open when the engine goes.
  f.fetch("never", silent.url("/a"));
  live->extension<HttpClient>().get(silent.url("/b"));
  live->runFrame();
  ASSERT_EQ(live->extension<HttpClient>().inFlight(), 2u);
  auto start = Clock::now();
  // Neither request will ever be answered, so the engine has to abandon them instead of waiting
  // for a timeout. The component behind f goes with it, so f must not be used after this.
  live.reset();  // the sanitizer build also checks that nothing leaks here
  EXPECT_LT(secondsSince(start), 1.0);
}

}  // namespace
}  // namespace pm::test
