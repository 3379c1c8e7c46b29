#pragma once
// Web downloads of text or bytes, awaited from a timed routine:
//
//     engine::Task<std::string> task = engine::Runtime::Current().web().Download(address, limits);
//     co_await engine::WaitForTask(task);
//     if (task.IsFaulted()) Log(task.Error()); else Use(*task.Result());
//
// Addresses come from data, so a download is refused or ended with an error text when the address
// is not http or https (also after a redirect), after `maxRedirects` redirects, when the server
// takes longer than the time-outs, when the body grows past `maxBytes` (counted as it arrives,
// whatever length the server announces) and when TLS does not verify. The work runs on a worker
// thread of its own (libcurl); the task completes there. On a virtual clock the download is waited
// for where it is started, so that it takes no time on the run's clock and a run is the same
// every time; on the real clock the routine goes on in the first frame after it has ended.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/task.h"

namespace engine {

class Clock;

inline constexpr std::size_t kDescriptorBytes = std::size_t{1} << 20;  // = 1 MiB
inline constexpr std::size_t kIconBytes = std::size_t{512} << 10;      // = 512 KiB

struct DownloadLimits {
    std::size_t maxBytes = kDescriptorBytes;  // body, in bytes
    double connectSeconds = 10;               // to reach the server
    double totalSeconds = 20;                 // the whole download, redirects included
    int maxRedirects = 5;
};

// True for an http or https address with a host; the only ones a download reaches.
bool IsWebAddress(const std::string& address);

class WebClient {
  public:
    explicit WebClient(const Clock& clock);
    // Ends the downloads still running (they fail with "the download was cancelled") and waits
    // for their threads, which notice within a fraction of a second.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The body at `address` as received, or the reason it could not be had. Main thread.
    Task<std::string> Download(const std::string& address, const DownloadLimits& limits = {});

  private:
    const Clock& clock_;
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

}  // namespace engine
