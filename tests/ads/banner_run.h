#pragma once
// A run with the ads controller on a phone's screen, its primary network scripted
// (scripted_banner_network.h) and no secondary one, and remote values that report when the test
// says; with helpers that put panels on a canvas for the banner to push aside.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_controller.h"
#include "ads/scripted_banner_network.h"
#include "remote/remote_config_test_loader.h"
#include "support/engine_fixture.h"

namespace ads_testing {

class BannerRun : public testing_support::EngineTest {
  protected:
    // The controller, set up for a screen of `width` × `height` pixels at `dpi`.
    Halvane::Ads::AdsController& Controller(int width = 1280, int height = 720, float dpi = 320) {
        runtime().application().SetScreenSize(width, height);
        runtime().application().SetDotsPerInch(dpi);
        auto* controller = Halvane::Ads::AdsController::Instance();
        auto scripted = std::make_unique<ScriptedBannerNetwork>(calls_);
        network = scripted.get();
        controller->UseNetworks(std::move(scripted), nullptr);
        return *controller;
    }

    // A panel on a canvas of its own, its vertical size delta `height`, stretched vertically or
    // not; the canvas is scaled against `reference`, by default the 1920 × 1080 the banner's
    // height is measured in.
    engine::RectTransform& Panel(const std::string& name, bool stretched, float height = 0,
                                 engine::Vector2 reference = {1920, 1080}) {
        engine::Object& canvas = runtime().CreateObject(name + "Canvas");
        canvas.AddComponent<engine::RectTransform>();
        auto& scaled = canvas.AddComponent<engine::Canvas>();
        scaled.referenceResolution = reference;
        scaled.matchWidthOrHeight = 0.5f;
        engine::Object& object = runtime().CreateObject(name);
        object.SetParent(&canvas);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = {0, stretched ? 0.0f : 1.0f};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, height};
        return rect;
    }

    // The banner calls since the last look, and clears them.
    std::vector<std::string> Calls() { return std::exchange(calls_, {}); }

    testing_support::HandLoaderSelection selection;
    ScriptedBannerNetwork* network = nullptr;

  private:
    std::vector<std::string> calls_;
};

}  // namespace ads_testing
