/*
 * Exercises local message delivery on a real temporary folder under a virtual clock. Messages
 * enter as files in the inbox, as Push() texts or as push files named at start; moving the clock
 * makes the service look for them, note their keys in the record of handled messages, and call the
 * handlers. MessagingRun keeps the folder, clock, log and received list while Start() replaces the
 * service, which is how the tests play one app run after another on the same data. The last two
 * tests work on the record alone.
 */
#include "sdk/backend/local_messaging.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "sdk/backend/handled_messages.h"
#include "sdk/backend/message_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using backend_sdk::Message;
using engine::LogLevel;
using local_backend::HandledMessages;
using local_backend::LocalMessaging;
using local_backend::ReadMessage;
using testing_support::ReadFile;

// Binary mode keeps the bytes as given, which the later comparisons of refused files with their
// source text depend on. The stream is a temporary, so the file is flushed and closed when the
// statement ends, before the clock moves. An existing file is overwritten. The parent folder must
// exist, since ofstream makes none and a failed open passes silently here.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Error lines that hold both fragments.
int Lines(const engine::LogCapture& log, const std::string& first, const std::string& second) {
    int count = 0;
    for (const auto& line : log.Lines()) {
        // The condition adds 0 or 1. Both fragments must stand in the same line, so a count of 1
        // means one report that names the file together with its reason.
        count += line.level == LogLevel::Error && line.text.find(first) != std::string::npos &&
                 line.text.find(second) != std::string::npos;
    }
    return count;
}

// Cloud messaging on a data folder of its own, with token registration on and one handler that
// keeps what it receives; "runs" on one folder follow each other as the app's runs do.
struct MessagingRun {
    // The body runs after the members below are initialised, so Start() can use them although they
    // are declared later.
    MessagingRun() { Start(); }

    // Plays the start of an app run on the folder as the last run left it. The received list is
    // not cleared, so expectations after a second Start() include what the first run received.
    void Start(std::vector<fs::path> pushFiles = {}) {
        // Drops the old service before the new one is built. Assigning straight from make_unique
        // would construct the new one first and have two services on the folder for a moment.
        messaging.reset();
        messaging = std::make_unique<LocalMessaging>(folder.path(), clock, std::move(pushFiles));
        // Nothing is handed over until registration is on, so without this line a test would see
        // an empty list.
        messaging->SetTokenRegistrationOnInitEnabled(true);
        // The handler captures this, so the struct must stay where it was built while the service
        // lives.
        handler = messaging->AddMessageReceived([this](const Message& message) {
            std::lock_guard lock(mutex);
            received.push_back(message);
        });
    }
    // Long enough for the next look at the inbox and the pushes.
    void Look() { clock.Advance(LocalMessaging::kInboxScanSeconds); }
    // Nothing here creates the inbox; the service must have made it already, or the write is lost.
    void Drop(const std::string& name, const std::string& text) { Write(Inbox() / name, text); }
    fs::path Inbox() const { return folder.path() / "inbox"; }
    fs::path Rejected() const { return Inbox() / "rejected"; }

    // Copies one value per received message, in order of arrival. A message without the key gives
    // "-" rather than being skipped, so the size of the result is also the number of messages.
    std::vector<std::string> Received(const std::string& key = "money") {
        // Same mutex as in the handler, so the list cannot grow while it is being copied.
        std::lock_guard lock(mutex);
        std::vector<std::string> values;
        for (const auto& message : received) {
            const auto value = message.data.find(key);
            values.push_back(value == message.data.end() ? "-" : value->second);
        }
        return values;
    }
    // Lists subfolders such as "rejected" as well as files. Throws if the inbox does not exist.
    std::vector<std::string> InboxNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Inbox())) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order, so the names are sorted to make them comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    engine::LogCapture log;
    // The folder and the clock are declared before the service that is given them, so they are
    // destroyed after it.
    testing_support::TempFolder folder;
    engine::VirtualClock clock;
    std::unique_ptr<LocalMessaging> messaging;
    // Id of the handler added by the latest Start(); needed to remove it again.
    backend_sdk::Messaging::HandlerId handler = 0;
    std::mutex mutex;
    std::vector<Message> received;
};

// Covers how a text becomes a message and a key. The key decides whether two messages count as the
// same, so it has to ignore layout and member order but react to a change in the data.
TEST(LocalMessaging, ReadsAMessageAsItsDataOrInItsEnvelopeAndKnowsItByItsIdOrItsData) {
    const auto flat = ReadMessage(R"({"money": "50_10", "link": "https://x.example"})");
    ASSERT_TRUE(flat) << flat.error();
    EXPECT_EQ(flat->message.data, (std::map<std::string, std::string>{{"link", "https://x.example"},
                                                                      {"money", "50_10"}}));
    EXPECT_TRUE(flat->key.starts_with("data:"));
    // "data:" is five characters, so substr(5) leaves the part of the key made from the data. A
    // message that brings no id of its own gets that part, after "local-", as its id.
    EXPECT_EQ(flat->message.messageId, "local-" + flat->key.substr(5));
    // The same data in another order, with other white space, is the same message.
    const auto again = ReadMessage("{ \"link\":\"https://x.example\",\n\"money\":\"50_10\" }");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->key, flat->key);
    EXPECT_NE(ReadMessage(R"({"money": "50_11"})")->key, flat->key);
    // Texts that run together differently are told apart.
    EXPECT_NE(ReadMessage(R"({"ab": "c"})")->key, ReadMessage(R"({"a": "bc"})")->key);

    const auto envelope =
        ReadMessage(R"({"messageId": "gift-1", "from": "/topics/all", "data": {"gems": "3"}})");
    ASSERT_TRUE(envelope) << envelope.error();
    // With an id in the envelope the key comes from the id and not from the data. The prefixes
    // "id:" and "data:" keep the two kinds of key apart.
    EXPECT_EQ(envelope->key, "id:gift-1");
    EXPECT_EQ(envelope->message.from, "/topics/all");
    EXPECT_EQ(envelope->message.data.at("gems"), "3");
    // A data member that is text is data like any other.
    EXPECT_EQ(ReadMessage(R"({"data": "x"})")->message.data.at("data"), "x");
}

TEST(LocalMessaging, InboxFilesArriveInNameOrderRecordedBeforeTheirHandlersRunAndAreRemoved) {
    MessagingRun run;
    std::vector<bool> recordedFirst;
    // Reads the record from disk while the handler runs, so it sees what would survive if the app
    // died at that point. substr(6) cuts "local-" off the id and leaves the part that also stands
    // in the key.
    run.messaging->AddMessageReceived([&](const Message& message) {
        const std::string record = ReadFile(run.folder.path() / HandledMessages::kFileName);
        recordedFirst.push_back(record.find(message.messageId.substr(6)) != std::string::npos);
    });
    // b.json is written before a.json, so the expected order "1", "2" can come from the names but
    // not from the order of writing.
    run.Drop("b.json", R"({"money": "2"})");
    run.Drop("a.json", R"({"money": "1"})");
    run.Drop("notes.txt", "not a message, not ours");
    run.Look();
    EXPECT_EQ(run.Received(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(recordedFirst, (std::vector<bool>{true, true}));
    // A name that does not end in .json is neither taken nor moved aside.
    EXPECT_EQ(run.InboxNames(), std::vector<std::string>{"notes.txt"});

    // A file dropped while the game runs arrives at the next look.
    run.Drop("c.json", R"({"money": "3"})");
    run.Look();
    EXPECT_EQ(run.Received(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(LocalMessaging, MalformedInboxFilesAreLoggedAndMovedAsideAndTheOthersStillArrive) {
    struct Case {
        const char* name;
        std::string text;
        // Fragment expected in the log line as part of the reason for refusing the file.
        const char* says;
    };
    // The cases cover broken JSON, a wrong outer type, values that are not text, bad envelope
    // members, size and encoding. huge.json has 11 characters before its 20000 digits and 2 after
    // them, 20013 bytes in total, which is over the limit of 16384. The byte 0xff cannot occur in
    // valid UTF-8.
    const Case cases[] = {
        {"not-json.json", "money: 50", "not a message: "},
        {"truncated.json", R"({"money": "5)", "not a message: "},
        {"empty.json", "", "not a message: "},
        {"list.json", R"(["money", "50"])", "not a JSON object"},
        {"number.json", R"({"money": 50})", "is not text"},
        {"nested.json", R"({"money": {"amount": "50"}})", "is not text"},
        {"deep.json", R"({"data": {"money": {"a": "1"}}})", "not a message: "},
        {"extra.json", R"({"data": {"money": "1"}, "sender": "me"})", "unknown member"},
        {"bad-id.json", R"({"messageId": 7, "data": {"money": "1"}})", "\"messageId\" must be"},
        {"huge.json", "{\"money\": \"" + std::string(20000, '9') + "\"}", "larger than 16384"},
        {"bad-utf8.json", "{\"money\": \"\xff\"}", "not a message: "},
    };
    MessagingRun run;
    for (const auto& c : cases) run.Drop(c.name, c.text);
    // A link planted in the inbox is not followed, and a pipe is not waited on.
    Write(run.folder.path() / "outside.json", R"({"money": "1000"})");
    fs::create_symlink(run.folder.path() / "outside.json", run.Inbox() / "link.json");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // plain open during the look would hang the test.
    ASSERT_EQ(::mkfifo((run.Inbox() / "pipe.json").c_str(), 0600), 0);
    // Sorts after the other names, so its arrival shows that the refused files before it did not
    // end the look.
    run.Drop("zz-good.json", R"({"money": "5"})");
    run.Look();

    EXPECT_EQ(run.Received(), std::vector<std::string>{"5"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(fs::exists(run.Rejected() / c.name));
        // The file is moved with its content unchanged, so it can still be examined.
        EXPECT_EQ(ReadFile(run.Rejected() / c.name), c.text);
        EXPECT_EQ(Lines(run.log, std::string("inbox file ") + c.name + " is refused (", c.says), 1);
    }
    // is_symlink asks about the link and not its target: the link itself was moved. That "1000" is
    // missing from the received values shows the target was not read.
    EXPECT_TRUE(fs::is_symlink(run.Rejected() / "link.json"));
    EXPECT_EQ(run.log.Count(LogLevel::Error, "link.json is refused (it is a symbolic link"), 1);
    EXPECT_EQ(run.log.Count(LogLevel::Error, "pipe.json is refused (it is not a regular file"), 1);
    EXPECT_EQ(run.InboxNames(), std::vector<std::string>{"rejected"});

    // A second file of a refused name goes beside the first; the messaging goes on.
    run.Drop("list.json", "[]");
    run.Drop("later.json", R"({"money": "6"})");
    run.Look();
    // list.json is already taken in the rejected folder, so "-2" goes after the whole name,
    // extension included, and the first file is not overwritten.
    EXPECT_EQ(ReadFile(run.Rejected() / "list.json-2"), "[]");
    EXPECT_EQ(run.Received(), (std::vector<std::string>{"5", "6"}));
}

// Looks that find the inbox empty leave it alone until something comes in; however a file
// comes, it arrives at the next look.
TEST(LocalMessaging, AFileComingIntoAnInboxThatStayedEmptyArrivesAtTheNextLook) {
    struct Case {
        const char* name;
        // One way of getting the file into the inbox; it runs after several looks have found
        // nothing.
        std::function<void(MessagingRun&)> bring;
    };
    const std::string gift = R"({"money": "9"})";
    const Case cases[] = {
        {"written there", [&](MessagingRun& run) { run.Drop("gift.json", gift); }},
        {"moved in from elsewhere",
         [&](MessagingRun& run) {
             Write(run.folder.path() / "outside.json", gift);
             // A rename changes the folder's entries but writes nothing to the file, so its
             // modification time may be older than the last look.
             fs::rename(run.folder.path() / "outside.json", run.Inbox() / "gift.json");
         }},
        {"renamed from a name that is no message's",
         [&](MessagingRun& run) {
             run.Drop("gift.part", gift);
             // This look meets the file under a name that is not taken. The rename that follows
             // must still be noticed, although the number of entries stays the same.
             run.Look();
             fs::rename(run.Inbox() / "gift.part", run.Inbox() / "gift.json");
         }},
        {"in an inbox made again",
         [&](MessagingRun& run) {
             fs::remove_all(run.Inbox());
             // A look while the inbox is missing must neither stop later looks nor log an error.
             run.Look();
             // Succeeds whether or not the look above has already made the folder again.
             fs::create_directories(run.Inbox());
             run.Drop("gift.json", gift);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessagingRun run;
        // Repeated empty looks, so that whatever the service does to spare work on an idle inbox
        // is in effect before the file comes.
        for (int look = 0; look < 5; ++look) run.Look();
        c.bring(run);
        run.Look();
        EXPECT_EQ(run.Received(), std::vector<std::string>{"9"});
        EXPECT_EQ(run.log.Count(LogLevel::Error, ""), 0);
    }
}

TEST(LocalMessaging, AMessageIsHandedOverOnceInARunAndInTheRunsAfterIt) {
    MessagingRun run;
    ASSERT_TRUE(run.messaging->Push(R"({"money": "50_10"})"));
    // Push() accepts the repeat and returns true; the message is recognised as handled later, at
    // the look.
    ASSERT_TRUE(run.messaging->Push(R"({"money": "50_10"})"));
    run.Drop("same.json", R"({"money":"50_10"})");
    run.Look();
    EXPECT_EQ(run.Received(), std::vector<std::string>{"50_10"});
    EXPECT_TRUE(run.InboxNames().empty());
    // Three copies came in, two pushed and one dropped as a file with different spacing. One is
    // handed over, and the other two are logged.
    EXPECT_EQ(run.log.Count(LogLevel::Info, "was handled before"), 2);

    // The next run: neither the same push nor the same file again, but another id is another
    // message.
    run.Start();
    ASSERT_TRUE(run.messaging->Push(R"({"money": "50_10"})"));
    run.Drop("same.json", R"({"money": "50_10"})");
    run.Drop("other.json", R"({"messageId": "second", "data": {"money": "50_10"}})");
    run.Look();
    // The first "50_10" is from the run before. The second is other.json, whose key is made from
    // its id, so having the same data does not matter.
    EXPECT_EQ(run.Received(), (std::vector<std::string>{"50_10", "50_10"}));
    EXPECT_TRUE(run.InboxNames().empty());
}

// Both services share one folder and one clock. The file can be seen by both, "7" is pushed to
// both and "8" to the second alone.
TEST(LocalMessaging, TwoGamesOnOneDataFolderTakeEachMessageOnceBetweenThem) {
    MessagingRun first;
    std::vector<std::string> second;
    LocalMessaging other(first.folder.path(), first.clock);
    other.SetTokenRegistrationOnInitEnabled(true);
    other.AddMessageReceived(
        [&](const Message& message) { second.push_back(message.data.at("money")); });
    first.Drop("gift.json", R"({"money": "50"})");
    ASSERT_TRUE(first.messaging->Push(R"({"money": "7"})"));
    ASSERT_TRUE(other.Push(R"({"money": "7"})"));
    ASSERT_TRUE(other.Push(R"({"money": "8"})"));
    first.Look();
    first.Look();
    std::vector<std::string> all = first.Received();
    // Which service takes a shared message is left open, so both lists are joined and sorted
    // before comparing. A message taken twice would show as a repeated value.
    all.insert(all.end(), second.begin(), second.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"50", "7", "8"}));
    // Neither game's record writing lost the other's keys.
    const HandledMessages record(first.folder.path());
    EXPECT_EQ(record.size(), 3u);
}

// The record is written before the file is removed, so a run that dies in between leaves both
// behind. The next run trusts the record: the message is not handed over again, and the leftover
// file is cleaned up.
TEST(LocalMessaging, AFileLeftByARunThatDiedAfterRecordingItIsRemovedNotHandedOver) {
    MessagingRun run;
    // Ends the service first, so the record can be written from outside without one running beside
    // it.
    run.messaging.reset();
    // The run died between writing the record and removing the file.
    const auto message = ReadMessage(R"({"money": "50"})");
    ASSERT_TRUE(HandledMessages(run.folder.path()).Record(message->key));
    run.Drop("gift.json", R"({"money": "50"})");
    run.Start();
    run.Look();
    EXPECT_TRUE(run.Received().empty());
    EXPECT_TRUE(run.InboxNames().empty());
}

TEST(LocalMessaging, MessagesWaitForTokenRegistrationAndAHandlerAndTheTokenComesOnce) {
    testing_support::TempFolder folder;
    engine::VirtualClock clock;
    LocalMessaging messaging(folder.path(), clock);
    // Written after the service is constructed, which is what creates the inbox folder.
    Write(folder.path() / "inbox" / "a.json", R"({"money": "1"})");
    ASSERT_TRUE(messaging.Push(R"({"money": "2"})"));
    std::vector<std::string> tokens;
    std::vector<std::string> received;
    messaging.AddTokenReceived([&](const std::string& token) { tokens.push_back(token); });
    messaging.AddMessageReceived(
        [&](const Message& message) { received.push_back(message.data.at("money")); });
    clock.Advance(5);
    // No registration, no token: nothing can be sent to this device yet, and nothing is taken.
    EXPECT_TRUE(tokens.empty());
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(fs::exists(folder.path() / "inbox" / "a.json"));

    messaging.SetTokenRegistrationOnInitEnabled(true);
    clock.Advance(1);
    EXPECT_EQ(tokens, std::vector<std::string>{messaging.Token()});
    // The pushed "2" comes ahead of "1" from the inbox, although the file was there first: waiting
    // pushes are handed over before inbox files.
    EXPECT_EQ(received, (std::vector<std::string>{"2", "1"}));
    messaging.SetTokenRegistrationOnInitEnabled(true);
    clock.Advance(1);
    // Turning registration on a second time does not bring the token again.
    EXPECT_EQ(tokens.size(), 1u);
    // One device, one token, run after run.
    EXPECT_EQ(LocalMessaging(folder.path(), clock).Token(), messaging.Token());
}

TEST(LocalMessaging, ARemovedHandlerIsNeverCalledAndPushesWaitingForOneAreCapped) {
    MessagingRun run;
    run.messaging->RemoveMessageReceived(run.handler);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(run.messaging->Push("{\"money\": \"" + std::to_string(i) + "\"}"));
    }
    run.Look();
    EXPECT_TRUE(run.Received().empty());
    // 40 pushes with room for 32 drop the 8 oldest, "0" to "7". That leaves "8" to "39", which are
    // 32 messages.
    EXPECT_EQ(run.log.Count(LogLevel::Warning, "the oldest is dropped"), 8);

    run.handler = run.messaging->AddMessageReceived([&](const Message& message) {
        std::lock_guard lock(run.mutex);
        run.received.push_back(message);
    });
    run.Look();
    const auto received = run.Received();
    ASSERT_EQ(received.size(), LocalMessaging::kMaxWaiting);
    EXPECT_EQ(received.front(), "8");
    EXPECT_EQ(received.back(), "39");
}

TEST(LocalMessaging, AFullInboxIsTakenALookAtATime) {
    MessagingRun run;
    run.Look();
    // Six more than one look may take, so a second look is needed and is enough.
    const std::size_t files = LocalMessaging::kMaxTakenPerScan + 6;
    for (std::size_t i = 0; i < files; ++i) {
        char name[16];
        // Zero padding makes name order match number order: "010" sorts after "009", while "10"
        // would sort before "9".
        std::snprintf(name, sizeof name, "%03zu.json", i);
        run.Drop(name, "{\"money\": \"" + std::to_string(i) + "\"}");
    }
    run.Look();
    EXPECT_EQ(run.Received().size(), LocalMessaging::kMaxTakenPerScan);
    run.Look();
    EXPECT_EQ(run.Received().size(), files);
    // The file with the highest number arrives last, so the order by name holds across the two
    // looks.
    EXPECT_EQ(run.Received().back(), std::to_string(files - 1));
}

TEST(LocalMessaging, PushFilesAreReadOnceARunAndARefusedOneIsLoggedAndLeftAlone) {
    MessagingRun run;
    const fs::path good = run.folder.path() / "push.json";
    const fs::path bad = run.folder.path() / "bad.json";
    Write(good, R"({"money": "50_10"})");
    Write(bad, R"({"money": 50})");
    run.Start({good, bad, run.folder.path() / "missing.json"});
    run.Look();
    // A second look in the same run: had the push files been read again, the counts of one error
    // line below would be two.
    run.Look();
    EXPECT_EQ(run.Received(), std::vector<std::string>{"50_10"});
    EXPECT_EQ(run.log.Count(LogLevel::Error, "bad.json is refused: not a message"), 1);
    EXPECT_EQ(run.log.Count(LogLevel::Error, "missing.json is refused: it cannot be opened"), 1);
    // Unlike a refused inbox file, a refused push file stays where it is, unchanged.
    EXPECT_EQ(ReadFile(bad), R"({"money": 50})");
    EXPECT_TRUE(fs::exists(good));
    // The next run with the same --push: handled before.
    run.Start({good});
    run.Look();
    // The count includes the earlier run, so 1 means that this run added nothing.
    EXPECT_EQ(run.Received().size(), 1u);
}

TEST(LocalMessaging, ADamagedRecordIsKeptAsideAndReported) {
    testing_support::TempFolder folder;
    Write(folder.path() / HandledMessages::kFileName, R"({"handled": ["data:1", 2]})");
    // Capturing starts before the record is constructed, because the damage is found and reported
    // while it loads.
    engine::LogCapture log;
    HandledMessages record(folder.path());
    // One bad entry discards the whole record: "data:1" is not kept either, though it is valid
    // text.
    EXPECT_EQ(record.size(), 0u);
    EXPECT_EQ(ReadFile(folder.path() / "messages-handled.json.damaged"),
              R"({"handled": ["data:1", 2]})");
    EXPECT_EQ(log.Count(LogLevel::Error, "is damaged (an entry of \"handled\" is not text)"), 1);
    // The damaged file does not block new entries; a fresh instance then finds the key on disk.
    ASSERT_TRUE(record.Record("data:3"));
    EXPECT_TRUE(HandledMessages(folder.path()).Contains("data:3"));
}

TEST(LocalMessaging, TheRecordKeepsTheLatestKeysUpToItsCap) {
    testing_support::TempFolder folder;
    constexpr std::size_t kKept = 5;
    HandledMessages record(folder.path(), kKept);
    // Records k0 to k5, six keys for a cap of five, so k0 falls out.
    for (std::size_t i = 0; i <= kKept; ++i) ASSERT_TRUE(record.Record("k" + std::to_string(i)));
    ASSERT_TRUE(record.Record("k3"));  // already there: no change
    const HandledMessages loaded(folder.path(), kKept);
    EXPECT_EQ(loaded.size(), kKept);
    EXPECT_FALSE(loaded.Contains("k0"));
    for (std::size_t i = 1; i <= kKept; ++i) EXPECT_TRUE(loaded.Contains("k" + std::to_string(i)));
    // A record read with a smaller cap keeps its latest keys.
    const HandledMessages fewer(folder.path(), 2);
    EXPECT_EQ(fewer.size(), 2u);
    EXPECT_TRUE(fewer.Contains("k5"));
    // The two latest are k4 and k5. Had recording k3 a second time moved it to the end, it would
    // be among them.
    EXPECT_FALSE(fewer.Contains("k3"));
}

}  // namespace
