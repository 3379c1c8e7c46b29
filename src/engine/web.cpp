/*
 * Runs each download on its own thread with libcurl and hands the body or an error text back
 * through a task. Download checks the address, starts a thread that runs Fetch, and either joins
 * it at once on a virtual clock or keeps it in a list that later calls and the destructor join.
 * While a transfer runs, libcurl calls Receive to collect the body and Progress to ask whether to
 * stop. One stop flag is shared by the client and its transfers.
 */
#include "engine/web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

#include "engine/clock.h"

namespace engine {

namespace {

// State the libcurl callbacks share during one download. The body never grows beyond maxBytes, and
// tooLarge records that Receive refused data, which libcurl's result code alone would show only as
// a write error.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::shared_ptr<std::atomic<bool>> stopping;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Comparing with the room left, rather than adding first, cannot overflow, and the subtraction
    // cannot go below zero because the body never exceeds maxBytes. With a limit of 100 and 90
    // bytes held, a chunk of 10 fits and one of 11 ends the transfer.
    if (bytes > transfer.maxBytes - transfer.body.size()) {
        transfer.tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which Fetch reports as
    // a cancellation.
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

long Milliseconds(double seconds) {
    // Zero is avoided here because libcurl does not read it as an immediate time-out. The cap of
    // an hour, 3,600,000 ms, fits even a 32-bit long.
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    return static_cast<long>(std::min(seconds, 3600.0) * 1000.0);
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// One download, start to end, on the worker thread.
void Fetch(const std::string& address, const DownloadLimits& limits, Transfer& transfer,
           TaskSource<std::string>& source) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        source.SetError("the download could not be started");
        return;
    }
    // Zeroed so that an empty first character tells, after the transfer, that libcurl wrote no
    // message of its own.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, limits.maxRedirects)));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(limits.totalSeconds));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for time-outs, which would not be safe with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Turns HTTP statuses of 400 and above into errors, so an error page is not delivered as the
    // body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Ends the transfer early when the server announces too large a size; Receive covers bodies
    // whose length is not announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress is called only when the progress meter is not switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK) {
        source.SetResult(std::move(transfer.body));
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        source.SetError("the body is larger than " + std::to_string(limits.maxBytes) + " bytes");
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        source.SetError("the download was cancelled");
    } else {
        source.SetError(errorText[0] ? std::string(errorText) : curl_easy_strerror(code));
    }
}

}  // namespace

bool IsWebAddress(const std::string& address) {
    const std::size_t start = StartsWith(address, "https://")  ? 8
                              : StartsWith(address, "http://") ? 7
                                                               : 0;
    if (start == 0 || address.size() == start) return false;
    const char host = address[start];
    if (host == '/' || host == '?' || host == '#') return false;
    // Control characters and spaces are never part of an address libcurl should see.
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

WebClient::WebClient(const Clock& clock) : clock_(clock) {
    // Once per process and before any thread uses libcurl; later calls only count.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

WebClient::~WebClient() {
    // Raised before the joins; otherwise each join could wait until its download ended or timed
    // out.
    stopping_->store(true);
    std::vector<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& worker : workers) worker.thread.join();
    // Comes after the joins, when none of this client's threads can still be inside libcurl.
    curl_global_cleanup();
}

Task<std::string> WebClient::Download(const std::string& address, const DownloadLimits& limits) {
    TaskSource<std::string> source;
    Task<std::string> task = source.GetTask();
    if (!IsWebAddress(address)) {
        source.SetError("only http and https addresses are downloaded");
        return task;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->maxBytes = limits.maxBytes;
    transfer->stopping = stopping_;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Captures copies, since on a real clock Download returns while the thread is still working
    // and the caller's address and limits may be gone.
    std::thread worker([address, limits, transfer, source, finished]() mutable {
        Fetch(address, limits, *transfer, source);
        // Set last, so a join on a thread marked finished waits only for it to exit.
        finished->store(true);
    });
    if (clock_.IsVirtual()) {
        worker.join();
        return task;
    }
    std::lock_guard lock(mutex_);
    // Threads of ended downloads are joined here rather than detached, so none outlives the
    // client.
    for (auto& ended : workers_) {
        if (ended.finished->load()) ended.thread.join();
    }
    // Joining leaves a thread non-joinable, which marks the entries to drop; threads still running
    // stay in the list.
    std::erase_if(workers_, [](const Worker& ended) { return !ended.thread.joinable(); });
    workers_.push_back({std::move(worker), std::move(finished)});
    return task;
}

}  // namespace engine
