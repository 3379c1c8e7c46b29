#pragma once
// Connects the backend's cloud messaging to the game. Once the backend is ready it switches token
// registration on and listens for messages. A message's data may carry a reward for the earnings
// tally, under "money" or "gems" (the same effect; format in backend/push_reward.h), added after
// its delay of game time, and a "link", opened when it is a web or store address; the three keys
// are handled in that order, each on its own. Handling runs on the main thread: the SDK's handler
// only posts to the main-thread runner.
//
// A reward waits in a routine of this component. So that none is lost when the game ends (or the
// component goes) before its delay has passed, the rewards waiting are also summed in the
// preference "EarningPending", taken off in the same step that adds one to "Earning"; whatever is
// left there is added to "Earning" when the component next starts, in the next run.

#include <map>
#include <string>

#include "platform/backend_sdk.h"
#include "platform/engine.h"

namespace Halvane::Firebase {

class FirebaseMessaging : public engine::Component {
  public:
    // Set when the SDK's events have been attached.
    bool inited = false;

    // Attaches the SDK's events; also what waits on OnFirebaseInitialize while the backend is not
    // ready yet.
    void InitializeFirebase();

    // The SDK's handlers, called on its worker thread: the message's handling is posted to the
    // main-thread runner; the registration token is neither kept nor sent anywhere.
    void OnMessageReceived(const void* sender, const backend_sdk::Message& message);
    void OnTokenReceived(const void* sender, const std::string& token);

    // Wait `waitTime` seconds of game time, then add `money` to "Earning".
    engine::Routine WaitAndAddMoney(float waitTime, int money);
    engine::Routine WaitAndAddGems(float waitTime, int money);

    // Detaches the message handler (the token handler stays); called when the component is
    // destroyed.
    void StopToReceiveMessage();

  protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

  private:
    using Data = std::map<std::string, std::string>;
    using RewardRoutine = engine::Routine (FirebaseMessaging::*)(float, int);

    // Main thread: the handling of one message's data.
    void Handle(const Data& data);
    void StartReward(const Data& data, const char* key, RewardRoutine routine);
    void AddReward(int money);
    // Adds what an earlier run left waiting; once a run.
    void AddLeftOverRewards();
    static void OnTokenReceivedStatic(const std::string& token);

    // The SDK the handlers were attached to, and their ids.
    backend_sdk::BackendSdk* sdk_ = nullptr;
    backend_sdk::Messaging::HandlerId messageHandler_ = 0;
    backend_sdk::Messaging::HandlerId tokenHandler_ = 0;

    static engine::PerRun<bool> leftOverAdded;
};

}  // namespace Halvane::Firebase
