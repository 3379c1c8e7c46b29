#pragma once
// The figures of one session that the report aggregates, by name. Per format of the ads network
// (the primary network, "admob", over the ads SDK; the secondary one shows no ads in this build):
//
//   admob.F.impressionsPerHour   impressions of format F per hour of the session's play
//   admob.F.fillRate             loads that filled / loads that answered
//   admob.F.paidPerHour          paid events' value per hour, in the currency's units
//   banner.onScreenShare         the share of the session's time a banner was on screen
//   rectangle.onScreenShare      the same for the medium rectangle
//   interstitial.gapMin, interstitial.gapMedian
//                                seconds from an interstitial's close to the next one's show
//   rewarded.offersTaken         rewarded ads watched (shown), rewarded.rewardsEarned
//   levels.played, levels.completed, coins.earned (the levels' rewards the bot was paid)
//   analytics.eventsPerHour
//   remote.attempts, remote.retries   remote-config fetches, and those after a failed one
//   memory.OK, memory.ApproachingLimit, memory.Critical   seconds in each memory state
//   session.hours, session.launches, violations
//
// A figure with nothing to measure (the fill rate of a format never loaded, a gap with fewer
// than two interstitials) is left out rather than counted as 0.

#include <map>
#include <string>

#include "app/simulate/session_run.h"

namespace simulate {

using Figures = std::map<std::string, double>;

Figures SessionFigures(const SessionResult& session);

}  // namespace simulate
