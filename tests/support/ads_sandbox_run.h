#pragma once
// The ads sandbox on the engine harness's virtual clock and data folder, made from a sandbox
// file's text and installed as the ads SDK for the run's length, with its record read back as the
// tests check it. For the tests of the sandbox and of the ads SDK's clients; the program must
// link the sandbox.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads_sdk.h"
#include "sdk/ads/ads_sandbox.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace testing_support {

class SandboxRun : public EngineHarness {
  public:
    explicit SandboxRun(std::string_view file = "{}") {
        auto config = ads_sandbox::ReadSandboxConfig(file);
        EXPECT_TRUE(config) << config.error();
        sandbox_ = std::make_shared<ads_sandbox::AdsSandbox>(ads_sandbox::AdsSandbox::Options{
            config ? *config : ads_sandbox::SandboxConfig{}, dataFolder()});
        ads_sdk::Install(sandbox_);
    }
    ~SandboxRun() override { End(); }

    ads_sandbox::AdsSandbox& sdk() { return *sandbox_; }
    // Ends the sandbox as the app's teardown does.
    void End() {
        if (ads_sdk::Installed() == sandbox_.get()) ads_sdk::Install(nullptr);
        sandbox_.reset();
    }

    // The record as ads.jsonl holds it, also after the sandbox has ended.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        for (const std::string& line : ReadLines(dataFolder() / "ads.jsonl")) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    // Each event's name, and its unit's when it has one ("loaded demo"), in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const auto& line : Lines()) {
            if (!line.contains("event")) continue;
            std::string name = line["event"];
            if (line.contains("unit")) name += " " + line["unit"].get<std::string>();
            events.push_back(name);
        }
        return events;
    }
    // When an event (as Events names it) was first raised.
    std::optional<double> TimeOf(std::string_view event) const {
        for (const auto& line : Lines()) {
            if (!line.contains("event")) continue;
            std::string name = line["event"];
            if (line.contains("unit")) name += " " + line["unit"].get<std::string>();
            if (name == event) return line["t"].get<double>();
        }
        return std::nullopt;
    }

    // Loads an interstitial (or another full-screen format) and steps until its completion.
    template <class Ad>
    std::shared_ptr<Ad> Loaded(std::string_view unit, double seconds = 5);

  private:
    std::shared_ptr<ads_sandbox::AdsSandbox> sandbox_;
};

template <class Ad>
std::shared_ptr<Ad> SandboxRun::Loaded(std::string_view unit, double seconds) {
    std::shared_ptr<Ad> loaded;
    bool done = false;
    auto completion = [&](std::shared_ptr<Ad> ad, const std::optional<ads_sdk::LoadAdError>&) {
        loaded = std::move(ad);
        done = true;
    };
    if constexpr (std::is_same_v<Ad, ads_sdk::InterstitialAd>) {
        sdk().LoadInterstitial(unit, {}, completion);
    } else if constexpr (std::is_same_v<Ad, ads_sdk::RewardedAd>) {
        sdk().LoadRewarded(unit, {}, completion);
    } else {
        sdk().LoadAppOpen(unit, {}, completion);
    }
    RunUntil([&] { return done; }, seconds);
    return loaded;
}

}  // namespace testing_support
