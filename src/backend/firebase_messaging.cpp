#include "backend/firebase_messaging.h"

#include <utility>

#include "backend/firebase_initializer.h"
#include "backend/push_reward.h"
#include "world/on0_time_scale_handler.h"

namespace Halvane::Firebase {

using Halvane::Quality::On0TimeScaleHandler;

engine::PerRun<bool> FirebaseMessaging::leftOverAdded{false};

void FirebaseMessaging::OnFirstFrame() {
    AddLeftOverRewards();
    if (inited) return;
    if (FirebaseInitializer::Instance()->isInitialized()) {
        InitializeFirebase();
        return;
    }
    FirebaseInitializer::OnFirebaseInitialize.Add(this, [self = ref<FirebaseMessaging>()] {
        if (FirebaseMessaging* messaging = self.Get()) messaging->InitializeFirebase();
    });
}

void FirebaseMessaging::OnDestroyed() {
    FirebaseInitializer::OnFirebaseInitialize.Remove(this);
    StopToReceiveMessage();
}

void FirebaseMessaging::InitializeFirebase() {
    FirebaseInitializer::OnFirebaseInitialize.Remove(this);
    if (inited) return;
    backend_sdk::BackendSdk* sdk = backend_sdk::Installed();
    if (sdk == nullptr) {
        engine::LogError("FirebaseMessaging: no backend SDK is installed; no messages arrive");
        return;
    }
    // The SDK's handler posts through the runner from its worker thread, where the runner can
    // only be read, not made.
    On0TimeScaleHandler::Instance();
    backend_sdk::Messaging& messaging = sdk->messaging();
    messaging.SetTokenRegistrationOnInitEnabled(true);
    // The message handler runs only while this component lives: it is removed when the component
    // is destroyed, and the removal waits for a call in progress.
    messageHandler_ =
        messaging.AddMessageReceived([self = ref<FirebaseMessaging>()](const auto& message) {
            if (FirebaseMessaging* receiver = self.Get()) {
                receiver->OnMessageReceived(nullptr, message);
            }
        });
    // Stays attached after the component has gone, so it holds nothing of it.
    tokenHandler_ = messaging.AddTokenReceived(
        [](const std::string& token) { FirebaseMessaging::OnTokenReceivedStatic(token); });
    sdk_ = sdk;
    inited = true;
}

void FirebaseMessaging::OnMessageReceived(const void* /*sender*/,
                                          const backend_sdk::Message& message) {
    On0TimeScaleHandler::Instance()->Run([self = ref<FirebaseMessaging>(), data = message.data] {
        if (FirebaseMessaging* receiver = self.Get()) receiver->Handle(data);
    });
}

void FirebaseMessaging::OnTokenReceived(const void* /*sender*/, const std::string& token) {
    OnTokenReceivedStatic(token);
}

void FirebaseMessaging::OnTokenReceivedStatic(const std::string& token) {
    // The token addresses this device; it is not written to the log.
    engine::LogInfo("FirebaseMessaging: a registration token was received (" +
                    std::to_string(token.size()) + " characters, not kept)");
}

void FirebaseMessaging::Handle(const Data& data) {
    if (data.empty()) return;
    StartReward(data, "money", &FirebaseMessaging::WaitAndAddMoney);
    StartReward(data, "gems", &FirebaseMessaging::WaitAndAddGems);
    if (const auto link = data.find("link"); link != data.end()) {
        // Refused, with a log line, unless it is a web or store address.
        runtime().application().OpenUrl(link->second);
    }
}

void FirebaseMessaging::StartReward(const Data& data, const char* key, RewardRoutine routine) {
    const auto value = data.find(key);
    if (value == data.end()) return;
    const engine::Result<PushReward> reward = ParsePushReward(key, value->second);
    if (!reward) {
        engine::LogError("FirebaseMessaging: " + reward.error() + "; no reward is added");
        return;
    }
    engine::PreferenceStore& store = runtime().preferences();
    AddSaturating(store, kEarningPendingKey, reward->amount);
    store.RequestSave();
    StartRoutine((this->*routine)(reward->delay, reward->amount));
}

engine::Routine FirebaseMessaging::WaitAndAddMoney(float waitTime, int money) {
    co_await engine::WaitScaledSeconds{waitTime};
    AddReward(money);
}

engine::Routine FirebaseMessaging::WaitAndAddGems(float waitTime, int money) {
    co_await engine::WaitScaledSeconds{waitTime};
    AddReward(money);
}

void FirebaseMessaging::AddReward(int money) {
    engine::PreferenceStore& store = runtime().preferences();
    const int earning = AddSaturating(store, kEarningKey, money);
    // In the same step, so that no save holds the reward both added and still waiting.
    if (AddSaturating(store, kEarningPendingKey, -money) <= 0) store.DeleteKey(kEarningPendingKey);
    store.RequestSave();
    engine::LogInfo("FirebaseMessaging: " + std::to_string(money) + " added to \"Earning\", now " +
                    std::to_string(earning));
}

void FirebaseMessaging::AddLeftOverRewards() {
    if (std::exchange(leftOverAdded.get(), true)) return;
    engine::PreferenceStore& store = runtime().preferences();
    if (!store.HasKey(kEarningPendingKey)) return;
    const int left = store.GetInt(kEarningPendingKey, 0);
    if (left > 0) {
        const int earning = AddSaturating(store, kEarningKey, left);
        engine::LogInfo("FirebaseMessaging: " + std::to_string(left) +
                        " of push rewards still waiting when the game last ended added to "
                        "\"Earning\", now " +
                        std::to_string(earning));
    } else {
        engine::LogWarning("FirebaseMessaging: \"EarningPending\" holds no rewards (" +
                           std::to_string(left) + "); cleared");
    }
    store.DeleteKey(kEarningPendingKey);
    store.RequestSave();
}

void FirebaseMessaging::StopToReceiveMessage() {
    if (messageHandler_ == 0) return;
    // Only the SDK the handler went to, and only while it is still installed: one that has gone
    // took its handlers with it.
    if (backend_sdk::BackendSdk* sdk = backend_sdk::Installed(); sdk && sdk == sdk_) {
        sdk->messaging().RemoveMessageReceived(messageHandler_);
    }
    messageHandler_ = 0;
}

}  // namespace Halvane::Firebase
