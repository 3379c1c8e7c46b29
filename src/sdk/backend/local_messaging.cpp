#include "sdk/backend/local_messaging.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "engine/data_file.h"
#include "engine/log.h"
#include "sdk/backend/handled_messages.h"
#include "sdk/backend/inbox_watch.h"
#include "sdk/backend/message_file.h"

namespace local_backend {

namespace fs = std::filesystem;
using backend_sdk::Message;

namespace {

std::string Shown(const fs::path& path) {
    return engine::OneLine(path.string(), 200);
}

// Where a message came from, for the log and for what is done with its file.
struct Source {
    enum class Kind { Inbox, PushFile, Pushed } kind;
    fs::path file;  // inbox and push files
    std::string Describe() const {
        switch (kind) {
            case Kind::Inbox:
                return "inbox file " + Shown(file.filename());
            case Kind::PushFile:
                return "--push file " + Shown(file);
            case Kind::Pushed:
                break;
        }
        return "push step";
    }
};

// Holds the inbox folder's lock while it lives, so that two games on one data folder take turns
// at looking: each reads the record afresh and takes a file only if the other has not. Without a
// folder (or where locks are not to be had) it holds nothing, and one game alone is as safe.
class FolderLock {
  public:
    explicit FolderLock(const fs::path& folder) {
        if (folder.empty()) return;
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

bool Vanished(const fs::path& file) {
    std::error_code error;
    return fs::symlink_status(file, error).type() == fs::file_type::not_found;
}

}  // namespace

struct LocalMessaging::State {
    State(fs::path dataFolder, engine::Clock& runClock, std::vector<fs::path> files,
          std::string registrationToken)
        : clock(runClock),
          inbox(dataFolder.empty() ? fs::path() : dataFolder / kInboxFolder),
          pushFiles(std::move(files)),
          token(std::move(registrationToken)),
          handled(std::move(dataFolder)) {}

    engine::Clock& clock;
    const fs::path inbox;
    const std::vector<fs::path> pushFiles;
    const std::string token;

    // Held while handlers are called, so that a removal waits for a call in progress; recursive,
    // so that a handler may remove itself.
    std::recursive_mutex calling;

    // Everything below, under `mutex`.
    std::mutex mutex;
    bool registration = false;
    HandlerId nextId = 1;
    std::map<HandlerId, MessageHandler> messageHandlers;
    struct TokenListener {
        TokenHandler handler;
        bool told = false;
    };
    std::map<HandlerId, TokenListener> tokenHandlers;
    std::deque<IncomingMessage> waiting;
    bool pushFilesRead = false;
    HandledMessages handled;
    // Inbox names that could not be moved aside, so that each is reported once.
    std::set<std::string> stuck;
    bool inboxCrowdedReported = false;
    // Made at the first look, under `taking`, once the folder is there.
    std::unique_ptr<InboxWatch> watch;

    template <class Handlers, class Entry>
    HandlerId Attach(Handlers& handlers, Entry entry) {
        std::lock_guard lock(mutex);
        const HandlerId id = nextId++;
        handlers.emplace(id, std::move(entry));
        return id;
    }
    template <class Handlers>
    void Detach(Handlers& handlers, HandlerId id) {
        {
            std::lock_guard lock(mutex);
            handlers.erase(id);
        }
        // Waits for a call in progress, which may be this handler's.
        std::lock_guard wait(calling);
    }

    // Serializes the looks at the sources.
    std::mutex taking;

    bool Deliverable() {
        std::lock_guard lock(mutex);
        return registration && !messageHandlers.empty();
    }

    void Call(const Message& message) {
        std::lock_guard callLock(calling);
        std::vector<MessageHandler> handlers;
        {
            std::lock_guard lock(mutex);
            for (const auto& [id, handler] : messageHandlers) handlers.push_back(handler);
        }
        for (const auto& handler : handlers) {
            try {
                handler(message);
            } catch (const std::exception& error) {
                engine::LogError(std::string("Messaging: a message handler failed: ") +
                                 error.what());
            } catch (...) {
                engine::LogError("Messaging: a message handler failed");
            }
        }
    }

    void TellToken() {
        std::lock_guard callLock(calling);
        std::vector<TokenHandler> untold;
        {
            std::lock_guard lock(mutex);
            if (!registration) return;
            for (auto& [id, listener] : tokenHandlers) {
                if (listener.told) continue;
                listener.told = true;
                untold.push_back(listener.handler);
            }
        }
        for (const auto& handler : untold) {
            try {
                handler(token);
            } catch (...) {
                engine::LogError("Messaging: a token handler failed");
            }
        }
    }

    // Takes one message: on the record first, then to the handlers. Returns false when the
    // record could not be written, which stops this look (the message stays where it was).
    bool Take(const IncomingMessage& incoming, const Source& source) {
        {
            std::lock_guard lock(mutex);
            if (handled.Contains(incoming.key)) {
                engine::LogInfo("Messaging: " + source.Describe() + " (" + incoming.key +
                                ") was handled before; not handed over again");
                if (source.kind == Source::Kind::Inbox) Remove(source.file);
                return true;
            }
            if (const engine::Status recorded = handled.Record(incoming.key); !recorded) {
                engine::LogError("Messaging: cannot record " + source.Describe() + " as handled (" +
                                 recorded.error() +
                                 "); it waits, since it could not be kept from coming twice");
                return false;
            }
        }
        if (source.kind == Source::Kind::Inbox) Remove(source.file);
        engine::LogInfo("Messaging: message " + engine::OneLine(incoming.message.messageId, 200) +
                        " received from the " + source.Describe());
        Call(incoming.message);
        return true;
    }

    static void Remove(const fs::path& file) {
        std::error_code error;
        fs::remove(file, error);
        // Left behind, it is found on the record at the next look and removed then.
        if (error) {
            engine::LogWarning("Messaging: cannot remove " + Shown(file) + ": " + error.message());
        }
    }

    void MoveAside(const fs::path& file, const std::string& why) {
        const std::string name = file.filename().string();
        {
            std::lock_guard lock(mutex);
            if (stuck.contains(name)) return;
        }
        const fs::path folder = inbox / kRejectedFolder;
        std::error_code error;
        fs::create_directories(folder, error);
        fs::path aside = folder / name;
        for (int n = 2;
             !error && fs::symlink_status(aside, error).type() != fs::file_type::not_found &&
             n <= 1000;
             ++n) {
            aside = folder / (name + "-" + std::to_string(n));
        }
        error.clear();
        fs::rename(file, aside, error);
        if (error) {
            std::lock_guard lock(mutex);
            stuck.insert(name);
            engine::LogError("Messaging: inbox file " + Shown(file.filename()) + " is refused (" +
                             why + ") and cannot be moved aside (" + error.message() +
                             "); it is left where it is and passed over");
            return;
        }
        engine::LogError("Messaging: inbox file " + Shown(file.filename()) + " is refused (" + why +
                         "); moved aside to " + Shown(aside));
    }

    // The inbox's message files, in name order, at most kMaxTakenPerScan of them; `whole` says
    // whether the folder could be listed to its end.
    std::vector<fs::path> InboxFiles(bool& whole) {
        std::vector<fs::path> files;
        whole = true;
        if (inbox.empty()) return files;
        std::error_code error;
        fs::directory_iterator entries(inbox, error);
        std::size_t listed = 0;
        for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
            if (++listed > kMaxEntriesListed) {
                std::lock_guard lock(mutex);
                if (!std::exchange(inboxCrowdedReported, true)) {
                    engine::LogWarning("Messaging: the inbox holds more than " +
                                       std::to_string(kMaxEntriesListed) +
                                       " entries; the others wait until these are taken");
                }
                break;
            }
            const fs::path path = entries->path();
            if (path.extension() != ".json") continue;
            std::error_code kindError;
            if (fs::symlink_status(path, kindError).type() == fs::file_type::directory) continue;
            files.push_back(path);
        }
        if (error || listed > kMaxEntriesListed) whole = false;
        std::sort(files.begin(), files.end());
        if (files.size() > kMaxTakenPerScan) files.resize(kMaxTakenPerScan);
        return files;
    }

    void TakeFromInbox() {
        bool whole = true;
        const std::vector<fs::path> files = InboxFiles(whole);
        watch->Looked(whole && files.empty());
        for (const fs::path& file : files) {
            engine::Result<std::string> text =
                engine::ReadCapped(file, kMaxMessageBytes, engine::Links::Refuse);
            if (!text) {
                // Taken away by hand since the listing: nothing to refuse.
                if (Vanished(file)) continue;
                MoveAside(file, text.error());
                continue;
            }
            engine::Result<IncomingMessage> incoming = ReadMessage(*text);
            if (!incoming) {
                MoveAside(file, incoming.error());
                continue;
            }
            if (!Take(*incoming, {Source::Kind::Inbox, file})) return;
        }
    }

    void TakeFromPushFiles() {
        {
            std::lock_guard lock(mutex);
            if (std::exchange(pushFilesRead, true)) return;
        }
        for (const fs::path& file : pushFiles) {
            const Source source{Source::Kind::PushFile, file};
            // Not the data folder's: it is read, never moved or removed.
            engine::Result<std::string> text = engine::ReadCapped(file, kMaxMessageBytes);
            engine::Result<IncomingMessage> incoming =
                text ? ReadMessage(*text)
                     : engine::Result<IncomingMessage>(engine::Failure{text.error()});
            if (!incoming) {
                engine::LogError("Messaging: " + source.Describe() +
                                 " is refused: " + incoming.error());
                continue;
            }
            if (!Take(*incoming, source)) {
                std::lock_guard lock(mutex);
                pushFilesRead = false;  // tried again at the next look
                return;
            }
        }
    }

    void TakeWaiting() {
        for (;;) {
            std::optional<IncomingMessage> next;
            {
                std::lock_guard lock(mutex);
                if (waiting.empty()) return;
                next = std::move(waiting.front());
                waiting.pop_front();
            }
            if (!Take(*next, {Source::Kind::Pushed, {}})) {
                std::lock_guard lock(mutex);
                waiting.push_front(std::move(*next));
                return;
            }
        }
    }

    // One look at every source; messages are taken only once someone can receive them.
    bool NothingPushedWaits() {
        std::lock_guard lock(mutex);
        return waiting.empty() && pushFilesRead;
    }

    // Whether a look would take anything: false when TakeAll would find nothing to do.
    bool LookNeeded() {
        std::lock_guard lock(taking);
        if (!Deliverable()) return false;
        return !watch || watch->MayHoldMessages() || !NothingPushedWaits();
    }

    void TakeAll() {
        std::lock_guard lock(taking);
        if (!Deliverable()) return;
        // Watched from before the listing, so that nothing made after it goes unnoticed.
        if (!watch) watch = std::make_unique<InboxWatch>(inbox);
        if (!watch->MayHoldMessages() && NothingPushedWaits()) return;
        const FolderLock folderLock(inbox);
        {
            std::lock_guard stateLock(mutex);
            handled.Reload();
        }
        TakeWaiting();
        TakeFromPushFiles();
        TakeFromInbox();
    }
};

namespace {

using State = LocalMessaging::State;

// Work on a clock worker that finds the messaging gone does nothing.
void Soon(const std::shared_ptr<State>& state, void (*work)(State&)) {
    state->clock.RunOnWorkerAt(state->clock.Now(), [weak = std::weak_ptr<State>(state), work] {
        if (auto alive = weak.lock()) work(*alive);
    });
}

// A look that would find nothing is skipped without leaving its place in the seconds.
void ScanEverySecond(const std::weak_ptr<State>& weak) {
    auto state = weak.lock();
    if (!state) return;
    state->clock.RunOnWorkerAtIfNeeded(
        state->clock.Now() + LocalMessaging::kInboxScanSeconds,
        [weak] {
            if (auto alive = weak.lock(); alive && alive->LookNeeded()) return true;
            ScanEverySecond(weak);
            return false;
        },
        [weak] {
            if (auto alive = weak.lock()) alive->TakeAll();
            ScanEverySecond(weak);
        });
}

std::string TokenFor(const fs::path& dataFolder) {
    std::error_code error;
    const fs::path absolute = dataFolder.empty() ? fs::path() : fs::absolute(dataFolder, error);
    return "local-token-" + HashOfTexts({"hunt", absolute.string()});
}

}  // namespace

LocalMessaging::LocalMessaging(fs::path dataFolder, engine::Clock& clock,
                               std::vector<fs::path> pushFiles)
    : token_(TokenFor(dataFolder)),
      state_(std::make_shared<State>(dataFolder, clock, std::move(pushFiles), token_)) {
    if (!state_->inbox.empty()) {
        std::error_code error;
        fs::create_directories(state_->inbox, error);
        if (error) {
            engine::LogError("Messaging: cannot make the inbox " + Shown(state_->inbox) + ": " +
                             error.message());
        }
    }
    ScanEverySecond(state_);
}

LocalMessaging::~LocalMessaging() = default;

fs::path LocalMessaging::InboxFolder() const {
    return state_->inbox;
}

void LocalMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->registration == enabled) return;
        state_->registration = enabled;
    }
    if (!enabled) return;
    engine::LogInfo("Messaging: token registration on");
    Soon(state_, [](State& state) {
        state.TellToken();
        state.TakeAll();
    });
}

backend_sdk::Messaging::HandlerId LocalMessaging::AddMessageReceived(MessageHandler handler) {
    const HandlerId id = state_->Attach(state_->messageHandlers, std::move(handler));
    Soon(state_, [](State& state) { state.TakeAll(); });
    return id;
}

void LocalMessaging::RemoveMessageReceived(HandlerId id) {
    state_->Detach(state_->messageHandlers, id);
}

backend_sdk::Messaging::HandlerId LocalMessaging::AddTokenReceived(TokenHandler handler) {
    const HandlerId id =
        state_->Attach(state_->tokenHandlers, State::TokenListener{std::move(handler)});
    Soon(state_, [](State& state) { state.TellToken(); });
    return id;
}

void LocalMessaging::RemoveTokenReceived(HandlerId id) {
    state_->Detach(state_->tokenHandlers, id);
}

engine::Status LocalMessaging::Push(std::string_view text) {
    engine::Result<IncomingMessage> incoming = ReadMessage(text);
    if (!incoming) return engine::Failure{incoming.error()};
    {
        std::lock_guard lock(state_->mutex);
        state_->waiting.push_back(std::move(*incoming));
        if (state_->waiting.size() > kMaxWaiting) {
            engine::LogWarning("Messaging: more than " + std::to_string(kMaxWaiting) +
                               " pushed messages wait for a handler; the oldest is dropped");
            state_->waiting.pop_front();
        }
    }
    Soon(state_, [](State& state) { state.TakeAll(); });
    return {};
}

}  // namespace local_backend
