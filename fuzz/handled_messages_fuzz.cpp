// The local backend's record of handled messages on any bytes as its file: it either loads,
// untouched, or is kept aside whole as damaged and reported, leaving an empty record. Then a key
// recorded is on the record that a fresh load reads, beside every key loaded at first.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "fuzz_check.h"
#include "scratch_folder.h"
#include "sdk/backend/handled_messages.h"

namespace {

namespace fs = std::filesystem;
using local_backend::HandledMessages;

const fs::path& Folder() {
    static const fuzz_support::ScratchFolder folder("handled-messages");
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / HandledMessages::kFileName;
    const fs::path damaged = fs::path(file).concat(".damaged");
    const std::string bytes = fuzz_support::PlantFile(file, data, size);

    engine::LogCapture log;
    HandledMessages record(Folder());
    if (fs::exists(damaged)) {
        HUNT_FUZZ_CHECK(fuzz_support::ReadAll(damaged) == bytes,
                        "the damaged copy holds the file byte for byte");
        HUNT_FUZZ_CHECK(!fs::exists(file), "the damaged file is moved, not copied");
        HUNT_FUZZ_CHECK(record.size() == 0, "a damaged file leaves an empty record");
        HUNT_FUZZ_CHECK(log.Count(engine::LogLevel::Error, "is damaged") == 1,
                        "a damaged file is reported once");
    } else {
        HUNT_FUZZ_CHECK(fuzz_support::ReadAll(file) == bytes, "a file that loads is left alone");
        HUNT_FUZZ_CHECK(log.Count(engine::LogLevel::Error) == 0, "a file that loads is no error");
        HUNT_FUZZ_CHECK(record.size() <= HandledMessages::kMaxKept, "a record keeps its cap");
    }
    const std::size_t before = record.size();
    const std::string key = "data:" + std::to_string(size);
    const bool had = record.Contains(key);
    HUNT_FUZZ_CHECK(record.Record(key).ok(), "a key is recorded");
    HUNT_FUZZ_CHECK(
        record.size() == before + (had ? 0 : 1) || record.size() == HandledMessages::kMaxKept,
        "a new key adds one");

    log.Clear();
    const HandledMessages reloaded(Folder());
    HUNT_FUZZ_CHECK(log.Count(engine::LogLevel::Error) == 0, "what is recorded loads cleanly");
    HUNT_FUZZ_CHECK(reloaded.Contains(key), "a recorded key is on the record next time");
    HUNT_FUZZ_CHECK(reloaded.size() == record.size(), "the record reloads whole");
    return 0;
}
