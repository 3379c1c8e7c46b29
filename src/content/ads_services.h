#pragma once
// The ads controller and the app-open trigger, on objects of their own that are kept across
// scene loads, so that pacing, banners and the return to the app hold for the whole run.

namespace engine {
class Runtime;
}

namespace content {

void AddAdsServices(engine::Runtime& runtime);

}  // namespace content
