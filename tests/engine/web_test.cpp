// Downloads against a real server on 127.0.0.1: the good path, and servers that misbehave, each
// ending with an error text within the time-out.

#include "engine/web.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/clock.h"
#include "support/local_web_server.h"

namespace {

using testing_support::LocalWebServer;

// Runs engine::WebClient against a local server and reads each outcome off the finished task. The
// fixture's constructor registers one route per server behaviour and then starts the server; Get
// begins a download under small limits, so a test supplies nothing but an address. The
// table-driven test pairs addresses with error parts and times each download on the real clock,
// because the client itself is given a virtual one. The last test checks the address filter alone,
// without fixture or server.
constexpr double kTotalSeconds = 2;

struct HostileCase {
    const char* name;
    const char* path;  // on the test server, or a whole address when it has a scheme
    // Matched as a substring, so the wording around it may change without touching the table.
    const char* errorPart;
};

class WebTest : public ::testing::Test {
  protected:
    WebTest() {
        auto& http = web_.server();
        http.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
        });
        http.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            // No length is announced, so the client can notice the excess only by counting. One
            // block is 65536 bytes, exactly kCap; the second one crosses it.
            response.set_chunked_content_provider("text/plain",
                                                  [](std::size_t, httplib::DataSink& sink) {
                                                      static const std::string block(65536, 'x');
                                                      // A failed write, as when the client has hung up,
                                                      // returns false and so ends a body that has no other
                                                      // end.
                                                      return sink.write(block.data(), block.size());
                                                  });
        });
        // Announces 10 bytes past the cap.
        http.Get("/announced-too-long", [](const httplib::Request&, httplib::Response& response) {
            // The header announces 65536 + 10 = 65546 bytes, so the excess can be known before the
            // body is read.
            response.set_content_provider(kCap + 10, "text/plain",
                                          [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              static const std::string block(1024, 'x');
                                              return sink.write(block.data(), block.size());
                                          });
        });
        // Announces a small body, sends part of it, then closes.
        http.Get("/closes-mid-body", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                1000, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // The first call comes at offset 0 and sends 10 bytes; the next comes at
                    // offset 10 and returns false, which ends the answer with 990 of the announced
                    // 1000 bytes unsent.
                    if (offset > 0) return false;
                    return sink.write("0123456789", 10);
                });
        });
        http.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            web_.Stall();
            response.set_content("late", "text/plain");
        });
        http.Get("/stall-mid-body", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
                    // One byte gets through before the silence, so a time limit on the wait for
                    // the answer's start alone would miss this case.
                    if (offset == 0) return sink.write("{", 1);
                    web_.Stall();
                    return false;
                });
        });
        http.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop");
        });
        http.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            // The address first asked for is plain http, so the refusal has to come while the
            // redirect is being followed.
            response.set_redirect("file:///etc/passwd");
        });
        // Started last, so no request can arrive before its route exists.
        web_.Start();
    }

    engine::Task<std::string> Get(const std::string& address) {
        engine::DownloadLimits limits;
        limits.maxBytes = kCap;
        limits.connectSeconds = kTotalSeconds;
        limits.totalSeconds = kTotalSeconds;
        return client_.Download(address, limits);
    }

    static constexpr std::size_t kCap = 64 * 1024;
    LocalWebServer web_;
    engine::VirtualClock clock_;
    // Must stay declared below clock_: members are initialised in declaration order, and this one
    // is built from it.
    engine::WebClient client_{clock_};
};

TEST_F(WebTest, AGoodAddressGivesTheBodyAsSent) {
    const auto task = Get(web_.Url("/ok"));
    ASSERT_TRUE(task.IsCompleted()) << "on a virtual clock the download ends where it starts";
    ASSERT_TRUE(task.Result().has_value()) << task.Error();
    EXPECT_EQ(*task.Result(), "hello");
}

TEST_F(WebTest, HostileServersEndWithAnErrorWithinTheTimeOut) {
    // Both oversized bodies must give the same text, whether announced or counted. "rotocol"
    // leaves out its first letter so that either case of it matches.
    const HostileCase cases[] = {
        {"not found", "/missing", "404"},
        {"endless body", "/endless", "larger than 65536 bytes"},
        {"length over the cap", "/announced-too-long", "larger than 65536 bytes"},
        {"closes mid-body", "/closes-mid-body", "closed"},
        {"stalls before answering", "/stall", "timed out"},
        {"stalls mid-body", "/stall-mid-body", "timed out"},
        {"redirect loop", "/loop", "redirect"},
        {"redirect to a file", "/to-file", "rotocol"},
        {"file address", "file:///etc/passwd", "only http and https"},
        {"other scheme", "ftp://127.0.0.1/x", "only http and https"},
        {"no host", "http:///x", "only http and https"},
        {"control character", "http://127.0.0.1/a\nb", "only http and https"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.path;
        // A colon anywhere marks a whole address, so a route on the test server must not contain
        // one.
        const std::string address = path.find(':') != std::string::npos ? path : web_.Url(path);
        const auto start = std::chrono::steady_clock::now();
        const auto task = Get(address);
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_NE(task.Error().find(c.errorPart), std::string::npos) << task.Error();
        // The limit is 2 s and the bound 3 s; the spare second absorbs scheduling delays.
        EXPECT_LE(taken.count(), kTotalSeconds + 1.0);
    }
}

TEST(WebAddressTest, OnlyWebAddressesWithAHostAreDownloaded) {
    EXPECT_TRUE(engine::IsWebAddress("https://halvane.example/promo.json"));
    EXPECT_TRUE(engine::IsWebAddress("http://127.0.0.1:8765/x"));
    // In turn: empty, no host, a foreign scheme, an upper-case scheme, a script, and a space where
    // the host should begin.
    for (const char* refused : {"", "https://", "market://details?id=x", "HTTP://caps.example/",
                                "javascript:alert(1)", "https:// space.example/"}) {
        EXPECT_FALSE(engine::IsWebAddress(refused)) << refused;
    }
}

}  // namespace
