#pragma once
// Cloud messaging on the desktop and headless. Messages come from three places:
// - the inbox folder, DATA/inbox/*.json, one message a file (sdk/backend/message_file.h), looked
//   at every kInboxScanSeconds on the clock, so a file dropped there during a run arrives then;
// - the --push files, read once a run;
// - Push(), for a script's `push {json}` step and for tests.
// A message is handed over once: it is written to the record of handled messages
// (sdk/backend/handled_messages.h) before its handlers are called, and a message whose identity
// is on the record is never handed over again, in this run or a later one. A taken inbox file is
// removed; one that can't be read as a message is logged and moved aside into DATA/inbox/rejected/.
//
// As on the phone: there is no token, and so no message arrives, until token registration is
// switched on; messages wait (on disk, or up to kMaxWaiting pushed ones in memory) until a message
// handler is attached; handlers are called on a clock worker, one call at a time.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/result.h"
#include "platform/backend_sdk.h"

namespace local_backend {

class LocalMessaging final : public backend_sdk::Messaging {
  public:
    static constexpr double kInboxScanSeconds = 1.0;
    // Messages taken from the inbox at one look; the rest wait for the next.
    static constexpr std::size_t kMaxTakenPerScan = 64;
    // Entries of the inbox folder looked at, at one look.
    static constexpr std::size_t kMaxEntriesListed = 4096;
    // Pushed messages kept while no handler is attached, as the SDK keeps them; the oldest goes.
    static constexpr std::size_t kMaxWaiting = 32;
    static constexpr const char* kInboxFolder = "inbox";
    static constexpr const char* kRejectedFolder = "rejected";

    // `dataFolder` holds the inbox and the record (empty: neither, messages come from pushes only
    // and are remembered for the run); `clock` must outlive this object.
    LocalMessaging(std::filesystem::path dataFolder, engine::Clock& clock,
                   std::vector<std::filesystem::path> pushFiles = {});
    ~LocalMessaging() override;
    LocalMessaging(const LocalMessaging&) = delete;
    LocalMessaging& operator=(const LocalMessaging&) = delete;

    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    HandlerId AddMessageReceived(MessageHandler handler) override;
    void RemoveMessageReceived(HandlerId id) override;
    HandlerId AddTokenReceived(TokenHandler handler) override;
    void RemoveTokenReceived(HandlerId id) override;

    // A message as text (sdk/backend/message_file.h), handed over as the others are; refused with
    // the reason when it can't be read as one. Safe from any thread.
    engine::Status Push(std::string_view text);

    // The registration token: made from the data folder, so one device keeps one token.
    const std::string& Token() const { return token_; }
    // DATA/inbox, or empty without a data folder.
    std::filesystem::path InboxFolder() const;

    struct State;

  private:
    std::string token_;
    std::shared_ptr<State> state_;
};

}  // namespace local_backend
