/*
 * Reads the process's heap, the system's memory, the user's country and the presence of a network
 * from the allocator, the kernel and the environment. The public functions keep no state between
 * calls, so a figure is as fresh as the call that asked for it. The heap reading has three
 * variants, picked by the preprocessor to match the allocator in use, and they share the steps
 * that set maxMemory. Parsing is kept apart from reading: ParseMemInfo and CountryOfLocaleName
 * work on whatever text they are given, while ReadMemInfo and EnvironmentCountry fetch that text.
 */
#include "sdk/android/machine_figures.h"

#include <ifaddrs.h>
#include <malloc.h>
#include <net/if.h>
#include <sys/resource.h>
#include <cstddef>

// A sanitizer's allocator stands in for the C library's, which then reports nothing; the
// sanitizer answers for its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HUNT_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// This test needs an #if of its own: a preprocessor without __has_feature could not parse the
// call, even behind a defined() check on the same line.
#define HUNT_SANITIZER_ALLOCATOR 1
#endif
#endif
#if !defined(HUNT_SANITIZER_ALLOCATOR) && defined(HUNT_ALLOCATOR_MIMALLOC)
#include <mimalloc.h>
#endif
#ifdef HUNT_SANITIZER_ALLOCATOR
// From the sanitizers' allocator interface, declared here as not every compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_heap_size();
#endif

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>

namespace desktop_android {

namespace {

// /proc/meminfo is a few kilobytes; nothing beyond this is read.
constexpr std::size_t kMaxMemInfoBytes = 64 * 1024;

// A plain cast would turn a count above 2^63 - 1 negative; here it comes out as 2^63 - 1.
std::int64_t Clamped(std::size_t bytes) {
    constexpr auto kMost = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::min(bytes, kMost));
}

// The kB figure of the line that starts with `key` ("MemAvailable:"), in bytes.
std::optional<std::int64_t> KilobytesOf(std::string_view text, std::string_view key) {
    // The last line may lack its newline: end is then the text's size, start becomes one more, and
    // the loop ends.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The key has to open the line, so "Cached:" does not match "SwapCached:". The first line
        // that matches decides, even when its figure turns out unreadable.
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        // The figures are padded with spaces, which from_chars does not skip by itself.
        const std::size_t digits = line.find_first_not_of(' ');
        if (digits == std::string_view::npos) return std::nullopt;
        line.remove_prefix(digits);
        std::int64_t kilobytes = 0;
        const auto [rest, error] =
            std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        // A figure beyond 2^53 bytes is no machine's; such a line is taken as unreadable.
        if (error != std::errc() || kilobytes < 0 || kilobytes > (std::int64_t{1} << 43)) {
            return std::nullopt;
        }
        // "MemTotal:    2048 kB" leaves exactly " kB" here and gives 2048 * 1024 = 2097152 bytes;
        // another unit or trailing text makes the line unreadable.
        if (std::string_view(rest, line.data() + line.size()) != " kB") return std::nullopt;
        return kilobytes * 1024;
    }
    return std::nullopt;
}

}  // namespace

RuntimeFigures ReadProcessRuntime() {
    RuntimeFigures figures;
#ifdef HUNT_SANITIZER_ALLOCATOR
    figures.totalMemory = Clamped(__sanitizer_get_heap_size());
    const std::int64_t used = Clamped(__sanitizer_get_current_allocated_bytes());
    // The two figures come from separate calls, and other threads may allocate in between, so the
    // difference is kept from going below zero.
    figures.freeMemory = std::max<std::int64_t>(figures.totalMemory - used, 0);
#elif defined(HUNT_ALLOCATOR_MIMALLOC)
    // mimalloc serves every allocation, and the C library's heap stays empty. Its release build
    // counts no bytes in use, only the memory it has committed: all of that counts as in use,
    // which errs on the side of a fuller heap.
    std::size_t committed = 0;
    mi_process_info(nullptr, nullptr, nullptr, nullptr, nullptr, &committed, nullptr, nullptr);
    figures.totalMemory = Clamped(committed);
    figures.freeMemory = 0;
#else
    const struct mallinfo2 heap = ::mallinfo2();
    // Large blocks are mapped on their own and counted in hblkhd, outside arena: 8 MiB of arena
    // and 4 MiB mapped make a total of 12 MiB.
    figures.totalMemory = Clamped(heap.arena + heap.hblkhd);
    figures.freeMemory = std::min(Clamped(heap.fordblks), figures.totalMemory);
#endif
    figures.maxMemory = kDefaultHeapAllowance;
    rlimit limit{};
    // The soft limit replaces the default whether it is smaller or larger; without a limit, or
    // when the call fails, the default stays.
    if (::getrlimit(RLIMIT_DATA, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        figures.maxMemory = Clamped(static_cast<std::size_t>(limit.rlim_cur));
    }
    // Has to come after the limit is read: with a limit of 256 MiB and 300 MiB already taken,
    // maxMemory becomes 300 MiB.
    figures.maxMemory = std::max(figures.maxMemory, figures.totalMemory);
    return figures;
}

engine::Result<MemoryInfoFigures> ParseMemInfo(std::string_view text) {
    const std::optional<std::int64_t> total = KilobytesOf(text, "MemTotal:");
    if (!total) return engine::Failure{"no MemTotal line in kB"};
    // A MemAvailable line that is there but unreadable also leads to the sum below.
    std::optional<std::int64_t> available = KilobytesOf(text, "MemAvailable:");
    if (!available) {
        const auto free = KilobytesOf(text, "MemFree:");
        const auto buffers = KilobytesOf(text, "Buffers:");
        const auto cached = KilobytesOf(text, "Cached:");
        if (!free || !buffers || !cached) {
            return engine::Failure{"neither a MemAvailable line nor MemFree, Buffers and Cached"};
        }
        // Each term is at most 2^53 bytes, so the sum can't overflow. 1000, 200 and 3000 kB give
        // 4200 kB, or 4300800 bytes.
        available = *free + *buffers + *cached;
    }
    return MemoryInfoFigures{.availMem = std::min(*available, *total), .totalMem = *total};
}

engine::Result<MemoryInfoFigures> ReadMemInfo() {
    std::ifstream in("/proc/meminfo", std::ios::binary);
    if (!in) return engine::Failure{"/proc/meminfo can't be opened"};
    std::string text(kMaxMemInfoBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A text shorter than the buffer ends the read early and sets the stream's fail state, so
    // gcount, not the stream, tells how much arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    auto parsed = ParseMemInfo(text);
    if (!parsed) return engine::Failure{"/proc/meminfo: " + parsed.error()};
    return parsed;
}

std::string CountryOfLocaleName(std::string_view name) {
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view country = name.substr(underscore + 1);
    country = country.substr(0, country.find_first_of(".@"));
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // Anything but two ASCII letters gives no country: "es_419" and "zh_Hant_TW" both end here.
    if (country.size() != 2 || !isLetter(country[0]) || !isLetter(country[1])) return {};
    std::string upper(country);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string EnvironmentCountry() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first one with a value decides even if it names
        // no country: LC_ALL=C gives "" whatever LANG says.
        if (value != nullptr && *value != '\0') return CountryOfLocaleName(value);
    }
    return {};
}

bool MachineHasNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        found = entry->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace desktop_android
