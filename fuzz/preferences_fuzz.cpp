// The preference store on any bytes as its file: the file either loads, untouched and with
// nothing reported, or is kept aside whole as damaged and reported, leaving an empty store. Then,
// with a few values set and deleted (keys, text and float bits taken from the input too), a save
// succeeds and a fresh store loads exactly what the first one holds: every key, type and value,
// floats to the bit.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "engine/preferences.h"
#include "fuzz_check.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Built on the first call and kept for the process, so successive inputs share one folder and the
// returned reference stays valid.
const fs::path& Folder() {
    static const fuzz_support::ScratchFolder folder("preferences");
    return folder.path();
}

// Walks both stores in step, relying on equal contents coming in the same order. The size check
// comes first so that `right` cannot run past its end.
bool SameValues(const engine::PreferenceStore::Values& a,
                const engine::PreferenceStore::Values& b) {
    if (a.size() != b.size()) return false;
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
        // Comparing the index catches a changed type, such as an int 1 reloaded as a float 1.0,
        // and makes the std::get below certain to find a float.
        if (left->first != right->first || left->second.index() != right->second.index()) {
            return false;
        }
        if (const float* real = std::get_if<float>(&left->second)) {
            // Plain equality would reject a NaN that reloaded correctly and accept -0.0 turned
            // into 0.0; the bits settle both.
            if (std::bit_cast<std::uint32_t>(*real) !=
                std::bit_cast<std::uint32_t>(std::get<float>(right->second))) {
                return false;
            }
        } else if (left->second != right->second) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / "preferences.json";
    const fs::path damaged = fs::path(file).concat(".damaged");
    const std::string bytes = fuzz_support::PlantFile(file, data, size);

    // The capture must exist before the store, whose constructor loads the file and reports
    // damage.
    engine::LogCapture log;
    engine::PreferenceStore store(file);
    if (const auto copy = store.damagedCopy()) {
        // The exact name is expected, so no copy from an earlier input may still occupy it when
        // the store loads.
        HUNT_FUZZ_CHECK(*copy == damaged, "a damaged file is kept under the first free name");
        HUNT_FUZZ_CHECK(fuzz_support::ReadAll(damaged) == bytes,
                        "the damaged copy holds the file byte for byte");
        HUNT_FUZZ_CHECK(!fs::exists(file), "the damaged file is moved, not copied");
        HUNT_FUZZ_CHECK(store.values().empty(), "a damaged file leaves an empty store");
        HUNT_FUZZ_CHECK(log.Count(engine::LogLevel::Error, damaged.string()) == 1,
                        "a damaged file is reported once, with where it was kept");
    } else {
        HUNT_FUZZ_CHECK(fuzz_support::ReadAll(file) == bytes,
                        "a file that loads is left as it was");
        HUNT_FUZZ_CHECK(log.Count(engine::LogLevel::Error) == 0, "a file that loads is no error");
        HUNT_FUZZ_CHECK(!store.IsDirty(), "loading changes nothing");
    }

    // The recipe starts again from the first byte, so the same input serves as file and as edits.
    // When bytes run out mid-step the provider gives its lowest values: the one-byte input "a"
    // sets key "a" to the lowest int. An empty input makes no edits but is still saved.
    FuzzedDataProvider recipe(data, size);
    for (int step = 0; step < 4 && recipe.remaining_bytes() > 0; ++step) {
        const std::string key = recipe.ConsumeRandomLengthString(12);
        switch (recipe.ConsumeIntegralInRange(0, 3)) {
            case 0:
                store.SetInt(key, recipe.ConsumeIntegral<int>());
                break;
            case 1:
                // Going through the raw bits reaches every float, including NaNs, infinities and
                // -0.0.
                store.SetFloat(key, std::bit_cast<float>(recipe.ConsumeIntegral<std::uint32_t>()));
                break;
            case 2:
                store.SetString(key, recipe.ConsumeRandomLengthString(24));
                break;
            default:
                // The key may well be absent, so deleting nothing is exercised too.
                store.DeleteKey(key);
                break;
        }
    }
    const engine::Status saved = store.Save();
    HUNT_FUZZ_CHECK(saved.ok(), "a store whose file could be kept aside or loaded saves");
    HUNT_FUZZ_CHECK(!store.IsDirty(), "a save leaves nothing unsaved");

    // A damaged input has already logged its one error; clearing leaves only what the reload
    // reports.
    log.Clear();
    const engine::PreferenceStore reloaded(file);
    HUNT_FUZZ_CHECK(!reloaded.damagedCopy(), "what a store saves loads again");
    HUNT_FUZZ_CHECK(log.Count(engine::LogLevel::Error) == 0, "what a store saves loads cleanly");
    HUNT_FUZZ_CHECK(SameValues(reloaded.values(), store.values()),
                    "a fresh store reloads exactly what was saved");
    return 0;
}
