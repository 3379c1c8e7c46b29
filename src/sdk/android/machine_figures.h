#pragma once
// What the machine itself tells the desktop Android classes: the process's heap as Java's
// Runtime reports it, the system's memory as ActivityManager.MemoryInfo reports it (from
// /proc/meminfo), and the country of the user's locale. Each is what a device profile
// (sdk/android/device_profile.h) falls back to for a figure it does not set.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace desktop_android {

// java.lang.Runtime's three figures, in bytes.
struct RuntimeFigures {
    std::int64_t maxMemory = 0;    // the most the heap may grow to
    std::int64_t totalMemory = 0;  // the heap taken from the system now
    std::int64_t freeMemory = 0;   // the part of it not in use
};

// ActivityManager.MemoryInfo's figures, in bytes.
struct MemoryInfoFigures {
    std::int64_t availMem = 0;  // what the system can still give without swapping
    std::int64_t totalMem = 0;  // all the memory the kernel can use
};

// The heap allowance when the process has no data limit: what a phone gives a game that asks
// for a large heap. Java's maxMemory is the allowance, not the machine's memory, so that a
// healthy process has headroom well below the system's available memory.
inline constexpr std::int64_t kDefaultHeapAllowance = std::int64_t{512} << 20;

// This process's heap, from the allocator: in use and free within what it took from the system
// (with mimalloc, all it took counts as in use). maxMemory is the process's data limit
// (`ulimit -d`) when one is set, else the default allowance, and never below the heap taken.
RuntimeFigures ReadProcessRuntime();

// MemAvailable and MemTotal of a /proc/meminfo text (kB lines). An older kernel's text without
// MemAvailable gives MemFree + Buffers + Cached, as the kernel's own estimate did before it.
engine::Result<MemoryInfoFigures> ParseMemInfo(std::string_view text);
// /proc/meminfo of this machine, read and parsed; the failure says why.
engine::Result<MemoryInfoFigures> ReadMemInfo();

// The country of a POSIX locale name, in upper case as Java's Locale gives it:
// "en_US.UTF-8" → "US", "pt_BR@euro" → "BR"; "" for "C", "POSIX" or a name without one.
std::string CountryOfLocaleName(std::string_view name);
// The country of the user's locale: the first of LC_ALL, LC_CTYPE and LANG that is set.
std::string EnvironmentCountry();

// Whether the machine has a network: an interface other than the loopback that is up, running
// and has an address. It does not reach out to any host, as Android's connectivity answer
// doesn't either.
bool MachineHasNetwork();

}  // namespace desktop_android
