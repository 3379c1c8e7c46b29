// The bridge door's own logic: the typed calls keep each argument's Java type, ask for the result
// type they read, read null texts as the caller asked, and turn every way a call can fail into a
// JavaException the caller can catch.
#include "platform/android.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using android::Argument;
using android::JavaException;
using android::Object;
using android::Type;
using android::Value;

// Runs the typed Java calls against a bridge that records them in place of a real Java side. Each
// call goes through the installed bridge and becomes a Recorded entry with its target, the result
// type asked for and the argument types. The bridge then throws or returns a prepared answer,
// which the typed call converts for its caller. Objects carry a name so that the record can tell
// which handle was used. The installed bridge is global state, so the fixture installs one before
// each test and removes it afterwards.
class Named : public android::Reference {
  public:
    explicit Named(std::string objectName) : name(std::move(objectName)) {}
    std::string name;
};

Object MakeObject(std::string name) {
    return Object(std::make_shared<const Named>(std::move(name)));
}

std::string NameOf(const Object& object) {
    // The cast gives null both for a null handle and for a reference of another class, and both
    // are named "?".
    const auto* named = dynamic_cast<const Named*>(object.reference());
    return named ? named->name : "?";
}

Type TypeOf(const Argument& argument) {
    // Indexed by the position of the alternative held in Argument, so the order here must match
    // that type and have an entry for each alternative. Two positions map to Object, because a
    // null argument is passed as an object too.
    constexpr Type kTypes[] = {Type::Object, Type::Boolean, Type::Int,    Type::Long,
                               Type::Float,  Type::Double,  Type::String, Type::Object};
    return kTypes[argument.index()];
}

struct Recorded {
    std::string call;  // "static Class.member", "Target.member", "new Class"
    Type type;
    std::vector<Type> arguments;

    // Compares all members, which lets a test check a whole sequence of calls with one comparison.
    friend bool operator==(const Recorded&, const Recorded&) = default;
};

// Records every call and answers it with `answer`, or throws what `failure` throws.
class RecordingBridge : public android::Bridge {
  public:
    std::vector<Recorded> calls;
    // Stays in place until a test replaces it, so consecutive calls that read the same type can
    // share one answer.
    Value answer;
    // Empty means that calls succeed.
    std::function<void()> failure;

    Object NewObject(std::string_view className, std::span<const Argument> arguments) override {
        // The result of Record is ignored here: a new object is named after its class whatever
        // `answer` holds, so a test need not prepare one before New.
        Record("new " + std::string(className), Type::Object, arguments);
        return MakeObject(std::string(className));
    }
    Value CallStaticMethod(std::string_view className, std::string_view method, Type returns,
                           std::span<const Argument> arguments) override {
        return Record("static " + std::string(className) + "." + std::string(method), returns,
                      arguments);
    }
    Value CallMethod(const Object& target, std::string_view method, Type returns,
                     std::span<const Argument> arguments) override {
        return Record(NameOf(target) + "." + std::string(method), returns, arguments);
    }
    Value GetStaticField(std::string_view className, std::string_view field, Type type) override {
        return Record("static " + std::string(className) + "." + std::string(field), type, {});
    }
    Value GetStaticFieldOf(const Object& instance, std::string_view field, Type type) override {
        // The "of" tells a static field reached through an instance from one reached by class
        // name.
        return Record("static of " + NameOf(instance) + "." + std::string(field), type, {});
    }
    Value GetField(const Object& target, std::string_view field, Type type) override {
        return Record(NameOf(target) + "." + std::string(field), type, {});
    }

  private:
    Value Record(std::string call, Type type, std::span<const Argument> arguments) {
        Recorded recorded{std::move(call), type, {}};
        for (const auto& argument : arguments) recorded.arguments.push_back(TypeOf(argument));
        calls.push_back(std::move(recorded));
        // Runs after the call has been stored, so a call that throws still counts as having
        // reached the bridge.
        if (failure) failure();
        return answer;
    }
};

class AndroidBridgeTest : public ::testing::Test {
  protected:
    // bridge_ is built by its member initializer before this body runs, so a finished bridge is
    // installed.
    AndroidBridgeTest() { android::Install(bridge_); }
    // Leaves nothing installed for the next test, whichever bridge the finished one ended with.
    ~AndroidBridgeTest() override { android::Install(nullptr); }

    std::shared_ptr<RecordingBridge> bridge_ = std::make_shared<RecordingBridge>();
};

TEST_F(AndroidBridgeTest, ArgumentsKeepTheirJavaTypesAndTheResultTypeIsAsked) {
    const Object activity = MakeObject("activity");
    const Object initializer = MakeObject("initializer");
    const Object preferences = MakeObject("preferences");
    const std::string key = "isSavedStatistis";

    // The answer must have the type the next call reads, since a mismatch throws. That is why it
    // changes between the groups of calls below.
    bridge_->answer = MakeObject("initializer");
    (void)android::CallStatic<Object>("com.halvane.AppInitializer", "getInstance", activity);
    // The calls without a result type ask for Void, and this empty value is their answer.
    bridge_->answer = std::monostate();
    // The argument's C++ type picks the Java type: this is recorded as Long, while the plain 0
    // given to getInt below is recorded as Int.
    initializer.Call("updateWaitTime", std::int64_t{2000});
    initializer.Call("ReadyToClose", activity, std::int64_t{1000});
    // A literal, a string_view and a std::string must all arrive as String. The literal is the
    // delicate one, because a character pointer also converts implicitly to bool.
    initializer.Call("CurrentLoadedScene", activity, "GamePlay", std::string_view("-2"), key);
    bridge_->answer = std::int32_t{0};
    (void)preferences.Call<std::int32_t>("getInt", key, 0);
    bridge_->answer = 0.5f;
    (void)preferences.Call<float>("getFloat", key, 0.5f);
    bridge_->answer = true;
    (void)preferences.Call<bool>("contains", key);
    bridge_->answer = std::int64_t{512};
    (void)android::GetStatic<std::int64_t>("android.os.Build$VERSION", "SDK_INT");
    (void)activity.Get<std::int64_t>("availMem");
    // Texts come back as an optional, which leaves room for Java's null.
    bridge_->answer = std::optional<std::string>("phone");
    (void)activity.GetStatic<std::string>("TELEPHONY_SERVICE");
    bridge_->answer = 1.5;
    (void)initializer.Call<double>("ratio", nullptr, true);
    (void)android::New("android.app.ActivityManager$MemoryInfo");

    const std::vector<Recorded> expected = {
        {"static com.halvane.AppInitializer.getInstance", Type::Object, {Type::Object}},
        {"initializer.updateWaitTime", Type::Void, {Type::Long}},
        {"initializer.ReadyToClose", Type::Void, {Type::Object, Type::Long}},
        {"initializer.CurrentLoadedScene",
         Type::Void,
         {Type::Object, Type::String, Type::String, Type::String}},
        {"preferences.getInt", Type::Int, {Type::String, Type::Int}},
        {"preferences.getFloat", Type::Float, {Type::String, Type::Float}},
        {"preferences.contains", Type::Boolean, {Type::String}},
        {"static android.os.Build$VERSION.SDK_INT", Type::Long, {}},
        {"activity.availMem", Type::Long, {}},
        {"static of activity.TELEPHONY_SERVICE", Type::String, {}},
        {"initializer.ratio", Type::Double, {Type::Object, Type::Boolean}},
        {"new android.app.ActivityManager$MemoryInfo", Type::Object, {}},
    };
    // Order and count matter as well: a missing, extra or swapped call fails the comparison.
    EXPECT_EQ(bridge_->calls, expected);
}

TEST_F(AndroidBridgeTest, ResultsComeBackAsTheCallerReadsThem) {
    const Object telephony = MakeObject("telephony");

    bridge_->answer = std::optional<std::string>();  // Java's null
    EXPECT_EQ(telephony.Call<std::string>("getSimCountryIso"), "");
    // The same null reads as "" when the caller asks for a plain string and as nullopt when it
    // asks for an optional, so only the second form tells null from an empty text.
    EXPECT_EQ(telephony.Call<std::optional<std::string>>("getSimCountryIso"), std::nullopt);
    bridge_->answer = std::optional<std::string>("US");
    EXPECT_EQ(telephony.Call<std::string>("getNetworkCountryIso"), "US");

    // A null object is a normal result, returned as a null handle and not as an exception; only
    // using that handle throws.
    bridge_->answer = Object();
    EXPECT_TRUE(android::CallStatic<Object>("com.halvane.AppInitializer", "getInstance", telephony)
                    .IsNull());

    bridge_->answer = MakeObject("the activity");
    EXPECT_EQ(NameOf(android::CurrentActivity()), "the activity");
    EXPECT_EQ(bridge_->calls.back().call,
              "static " + std::string(android::kPlayerClass) + ".currentActivity");
}

TEST_F(AndroidBridgeTest, EveryFailureIsAJavaExceptionTheCallerCanCatch) {
    struct Failure {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> call;
        // Empty where the failure does not come with a Java class name, as for a result of the
        // wrong type or when no bridge is installed.
        std::string exceptionClass;
        std::string inMessage;
        // 0 where the call is refused before it gets to the bridge, as on a null handle.
        std::size_t callsReachingTheBridge;
    };
    const Object runtime = MakeObject("runtime");
    // The lambdas that touch bridge_ reach it through the fixture, so they act on the bridge the
    // loop has just made and not on the one present when this list is built.
    const std::vector<Failure> cases = {
        {"the Java side throws",
         [&] {
             bridge_->failure = [] {
                 throw JavaException("java.lang.NoSuchMethodError", "no method getSimCountry");
             };
         },
         [&] { runtime.Call<std::string>("getSimCountry"); }, "java.lang.NoSuchMethodError",
         "getSimCountry", 1},
        {"a call on a null handle", [] {}, [] { Object().Call<std::int64_t>("maxMemory"); },
         "java.lang.NullPointerException", "maxMemory", 0},
        {"a field of a null handle", [] {}, [] { Object().Get<std::int64_t>("availMem"); },
         "java.lang.NullPointerException", "availMem", 0},
        {"a result of another type", [&] { bridge_->answer = std::int32_t{3}; },
         [&] { runtime.Call<std::int64_t>("maxMemory"); }, "", "maxMemory", 1},
        {"no bridge installed", [] { android::Install(nullptr); },
         [] { android::GetStatic<std::int32_t>("android.os.Build$VERSION", "SDK_INT"); }, "",
         "android::Install()", 0},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        // A new bridge for each case starts with no calls, no answer and no failure left over from
        // the case before.
        bridge_ = std::make_shared<RecordingBridge>();
        android::Install(bridge_);
        // Has to follow the install, because one case removes the bridge again as its setup.
        failure.setUp();
        try {
            failure.call();
            // Reached only if the call returned normally. An exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& exception) {
            EXPECT_EQ(exception.exceptionClass(), failure.exceptionClass);
            EXPECT_NE(std::string(exception.what()).find(failure.inMessage), std::string::npos)
                << exception.what();
        }
        // The fixture still owns the bridge after a case has uninstalled it, so its record can be
        // read here.
        EXPECT_EQ(bridge_->calls.size(), failure.callsReachingTheBridge);
    }
}

}  // namespace
