/*
 * Reads the memory advisor's current state when its header is in the build, and otherwise reports
 * that memory is not critical.
 */
#include "ads/networks/memory_gate.h"

#if __has_include("world/memory_advisor.h")
#include "world/memory_advisor.h"
#endif

namespace Halvane::Ads::AdNetworks {

bool IsMemoryCritical() {
#if __has_include("world/memory_advisor.h")
    return Quality::MemoryAdvisor::Instance()->memoryState == Quality::MemoryState::Critical;
#else
    return false;
#endif
}

}  // namespace Halvane::Ads::AdNetworks
