#pragma once
// A real HTTP server on 127.0.0.1 at a port of its own, for the tests of downloads: the test adds
// its handlers to server(), then calls Start(). Stopped and joined when destroyed; a handler that
// stalls waits on stalled() until then.

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class LocalWebServer {
  public:
    LocalWebServer() = default;
    ~LocalWebServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    httplib::Server& server() { return server_; }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Bound already, so connections made before the thread accepts wait in the backlog.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Blocks a handler until the server stops: a server that never answers.
    void Stall() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_; });
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

}  // namespace testing_support
