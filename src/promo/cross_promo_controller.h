#pragma once
// The cross promotion's data side: the descriptor from the address in CrossPromoURL, from the text
// in CrossPromoJSON or built in; the cache of the last accepted download and its icons; the
// version rule; and the remote-data section the self-hosted loader reads. The display side
// (updateUI and the store action) hands one app at a time to a panel, CrossPromoItemDisplayer.
//
// Log lines start with "SelfCrossPromo: "; the informational ones appear only with logOn.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/keyed_notification.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "promo/cross_promo_descriptor.h"

namespace Quorvex::SelfCrossPromo {

class CrossPromoController : public engine::Component {
  public:
    using ImagesLoadedAction = std::function<void()>;
    using RemoteDataLoadedAction = std::function<void(bool isCached)>;
    // (title, icon sprite or empty, useGetPlayImg, click action)
    using DisplayAction =
        std::function<void(const std::optional<std::string>& title, const std::string& sprite,
                           bool useGetPlayImg, std::function<void()> action)>;

    static CrossPromoController* Instance();
    static CrossPromoController* Existing();

    bool showAds = true;
    bool IsPromotionLoaded = false;
    bool IsRemoteDataLoaded = false;
    // Every time the icon pass ends; never cleared.
    static Halvane::Firebase::KeyedNotification<> OnPromotionLoaded;
    // Once per registration: the list is cleared after each notification.
    static Halvane::Firebase::KeyedNotification<bool> OnRemoteDataLoaded;
    bool logOn = false;
    std::string defaultJSON;  // a built-in descriptor; empty: none
    std::int32_t randomNumberofApps = 0;

    const json::Value& GetRemoteData() const { return mRemoteNode; }
    const std::optional<CrossPromoDescriptor>& currentDescriptor() const { return _currentDesc; }

    void checkForUpdates();
    engine::Routine DownloadJsonDescriptor();
    void DirectJSON();
    void loadConfig(bool isFromNetwork);
    std::optional<CrossPromoDescriptor> parseResponse(const std::string& json, bool cached);
    engine::Routine HandleResponse(std::string text);
    // The display pass: fetches missing icons (all with forceReplace), announces the promotion
    // and hands a random app to `action`, if given.
    engine::Routine updateUI(bool forceReplace, DisplayAction action);
    std::function<void()> getBtnAction(const std::optional<std::string>& id,
                                       const std::optional<std::string>& utm) const;
    // Switches promotions off for good (the preference "showCross").
    void DisableAds();

  protected:
    void OnCreated() override;

  private:
    void SetUp();
    void NotifyRemoteData(bool cached);
    void Info(const std::string& line) const;

    static engine::Service<CrossPromoController> sInstance;
    static engine::PerRun<bool> _updatesChecked;

    json::Value mRemoteNode = json::Value::EmptyObject();
    std::optional<CrossPromoDescriptor> _currentDesc;
    bool isSetUpDone = false;
};

}  // namespace Quorvex::SelfCrossPromo
