// The desktop Android bridge as the system calls it: the system classes answer with the device's
// figures (the profile's over the machine's, as the run's clock moves), and every call a phone
// would refuse (a wrong class, member, signature, result type or handle) raises JavaException
// with the Java exception the phone would raise.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "platform/android.h"
#include "sdk/android/system_classes.h"

namespace {

using android::JavaException;
using android::Object;
using desktop_android::DeviceProfile;

// The $ is how Java's binary names join a nested class to the class around it.
constexpr const char* kMemoryInfo = "android.app.ActivityManager$MemoryInfo";

// Uses EXPECT because gtest's ASSERT macros return without a value, which a function with a result
// can't do. After a failed read the test goes on with an empty profile and is already marked as
// failed.
DeviceProfile Profile(std::string_view text) {
    auto profile = desktop_android::ReadDeviceProfile(text, "test profile");
    EXPECT_TRUE(profile) << profile.error();
    return profile ? *profile : DeviceProfile{};
}

class DesktopBridgeTest : public ::testing::Test {
  protected:
    // The installed bridge outlives no test: its device holds the address of clock_, and this body
    // runs before the members are destroyed, so nothing can call through to a clock that is gone.
    ~DesktopBridgeTest() override { android::Install(nullptr); }

    // Installs a new bridge serving the profile; from then on the free functions of android reach
    // it. The reference returned stays valid while bridge_ holds the bridge, that is until the
    // next Use or the end of the test.
    desktop_android::DesktopBridge& Use(DeviceProfile profile) {
        bridge_ = desktop_android::MakeDesktopBridge(
            std::make_shared<const desktop_android::Device>(std::move(profile), &clock_));
        android::Install(bridge_);
        return *bridge_;
    }

    // The memory advisor's calls, in its order.
    static std::int64_t AvailableMemory() {
        const Object activity = android::CurrentActivity();
        const Object manager = activity.Call<Object>("getSystemService", "activity");
        // The MemoryInfo is an out-parameter: it is created empty, getMemoryInfo fills it in
        // place, and only then does availMem hold the device's figure. Read before the call, it
        // would be 0.
        const Object info = android::New(kMemoryInfo);
        manager.Call("getMemoryInfo", info);
        return info.Get<std::int64_t>("availMem");
    }

    // Declared before bridge_ and so destroyed after it, since the bridge's device keeps a pointer
    // to this clock.
    engine::VirtualClock clock_;
    engine::LogCapture log_;
    std::shared_ptr<desktop_android::DesktopBridge> bridge_;
};

TEST_F(DesktopBridgeTest, TheSystemsCallsAreServedFromTheProfile) {
    // The figures all differ, so a getter wired to the wrong one fails. The three countries cover
    // an empty text, a plain text and a null, which must stay distinct.
    Use(Profile(R"({"SDK_INT": 29, "maxMemory": 536870912, "totalMemory": 268435456,
                    "freeMemory": 67108864, "availMem": 1073741824, "totalMem": 4294967296,
                    "simCountryIso": "", "networkCountryIso": "DE", "localeCountry": null})"));

    EXPECT_EQ(android::GetStatic<std::int32_t>("android.os.Build$VERSION", "SDK_INT"), 29);
    const Object runtime = android::CallStatic<Object>("java.lang.Runtime", "getRuntime");
    EXPECT_EQ(runtime.Call<std::int64_t>("maxMemory"), 536870912);
    EXPECT_EQ(runtime.Call<std::int64_t>("totalMemory"), 268435456);
    EXPECT_EQ(runtime.Call<std::int64_t>("freeMemory"), 67108864);
    EXPECT_EQ(AvailableMemory(), 1073741824);

    const Object activity = android::CurrentActivity();
    // The service name is read from the activity's own constant and passed on, so the constant and
    // the name getSystemService knows must agree.
    const auto telephonyName = activity.GetStatic<std::string>("TELEPHONY_SERVICE");
    const Object telephony = activity.Call<Object>("getSystemService", telephonyName);
    EXPECT_EQ(telephony.Call<std::string>("getSimCountryIso"), "");
    EXPECT_EQ(telephony.Call<std::string>("getNetworkCountryIso"), "DE");
    const Object locale = android::CallStatic<Object>("java.util.Locale", "getDefault");
    // Asked for as an optional because a Java null has to arrive as nullopt, not as the empty text
    // the SIM country gives above.
    EXPECT_EQ(locale.Call<std::optional<std::string>>("getCountry"), std::nullopt);

    // A service Android does not have, or a null name, is a null object, not a failure.
    EXPECT_TRUE(activity.Call<Object>("getSystemService", "vibrator").IsNull());
    EXPECT_TRUE(activity.Call<Object>("getSystemService", nullptr).IsNull());
    // A MemoryInfo not yet filled holds zeros, as a new Java object does.
    EXPECT_EQ(android::New(kMemoryInfo).Get<std::int64_t>("availMem"), 0);
}

TEST_F(DesktopBridgeTest, WithoutAProfileTheMachinesOwnFiguresAreServed) {
    Use({});
    const Object runtime = android::CallStatic<Object>("java.lang.Runtime", "getRuntime");
    // 8 << 20 is 8388608 bytes. Filling them with ones writes to the memory, so that it counts as
    // used, and the vector lives past the check of total - free below.
    std::vector<char> held(8 << 20, 1);  // a heap that is surely in use
    const auto max = runtime.Call<std::int64_t>("maxMemory");
    const auto total = runtime.Call<std::int64_t>("totalMemory");
    const auto free = runtime.Call<std::int64_t>("freeMemory");
    // The real figures change from machine to machine and from moment to moment, so only their
    // relations are checked: used memory covers the vector, and free <= total <= max.
    EXPECT_GE(total - free, static_cast<std::int64_t>(held.size()));
    EXPECT_LE(free, total);
    EXPECT_LE(total, max);

    const Object activity = android::CurrentActivity();
    // Written out instead of calling AvailableMemory, because totalMem must be read from the same
    // filled object as availMem.
    const Object info = android::New(kMemoryInfo);
    activity.Call<Object>("getSystemService", "activity").Call("getMemoryInfo", info);
    const auto available = info.Get<std::int64_t>("availMem");
    EXPECT_GT(available, 0);
    EXPECT_LE(available, info.Get<std::int64_t>("totalMem"));
    EXPECT_EQ(android::GetStatic<std::int32_t>("android.os.Build$VERSION", "SDK_INT"),
              desktop_android::kDesktopSdkInt);
}

TEST_F(DesktopBridgeTest, ChangesTakeEffectAtTheirMomentOnTheRunsClock) {
    // The changes are listed with 90 before 60 to show that their moments decide, not their place
    // in the file. The change at 90 names only availMem, so the SDK_INT of 21 set at 60 stays in
    // force.
    Use(Profile(R"({"availMem": 3000000000, "totalMem": 4000000000,
                    "changes": [{"at": 90, "availMem": 2000000000},
                                {"at": 60, "availMem": 52428800, "SDK_INT": 21}]})"));
    struct Moment {
        double at;
        std::int64_t available;
        std::int32_t level;
    };
    // 59.9 and 60 sit on either side of the first change: 3000000000 bytes are still served just
    // before it, 52428800 exactly at it. The moments ascend, so the clock only moves forward.
    for (const Moment& moment : {Moment{0, 3000000000, desktop_android::kDesktopSdkInt},
                                 Moment{59.9, 3000000000, desktop_android::kDesktopSdkInt},
                                 Moment{60, 52428800, 21}, Moment{90, 2000000000, 21}}) {
        clock_.AdvanceTo(moment.at);
        EXPECT_EQ(AvailableMemory(), moment.available) << "at " << moment.at << " s";
        EXPECT_EQ(android::GetStatic<std::int32_t>("android.os.Build$VERSION", "SDK_INT"),
                  moment.level)
            << "at " << moment.at << " s";
    }
    // The figures are read several times from second 60 on, yet the change is logged once.
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "SDK_INT 21, availMem 52428800"), 1);
}

TEST_F(DesktopBridgeTest, CallsAPhoneWouldRefuseRaiseItsJavaException) {
    desktop_android::DesktopBridge& bridge = Use({});
    // A member whose own code fails, and a second bridge whose handles this one must not read.
    desktop_android::JavaClass broken("test.Broken");
    broken.AddStaticMethod("fail", android::Type::Void, {}, [](desktop_android::Arguments) {
        throw std::runtime_error("out of luck");
        // Never reached, but it gives the lambda its return type: with the throw alone it would be
        // deduced as void and could not serve as a member returning a Value.
        return android::Value();
    });
    bridge.Register(std::move(broken));
    // This bridge is not installed, so it is called directly. Its Runtime handle is a valid object
    // that merely belongs elsewhere, unlike the null handle in another case.
    auto other = desktop_android::MakeDesktopBridge(
        std::make_shared<const desktop_android::Device>(DeviceProfile{}, &clock_));
    const auto foreign = std::get<Object>(
        other->CallStaticMethod("java.lang.Runtime", "getRuntime", android::Type::Object, {}));

    struct Case {
        const char* what;
        std::function<void()> call;
        const char* exceptionClass;
    };
    // Both handles are fetched before the table, so that a failure in getting them can't pass for
    // the exception a case expects.
    const Object runtime = android::CallStatic<Object>("java.lang.Runtime", "getRuntime");
    const Object manager = android::CurrentActivity().Call<Object>("getSystemService", "activity");
    // The result type is part of a method's signature, as in JNI, so asking for an int where a
    // long is returned finds no method. An object of the wrong class fails in the lookup too,
    // while a null gets past it and raises NullPointerException instead.
    const Case cases[] = {
        {"a class that is not there",
         [] { android::GetStatic<std::int32_t>("android.os.Bild", "SDK_INT"); },
         "java.lang.ClassNotFoundException"},
        {"a misspelt method", [&] { runtime.Call<std::int64_t>("maxMemroy"); },
         "java.lang.NoSuchMethodError"},
        {"an int where a long is returned", [&] { runtime.Call<std::int32_t>("maxMemory"); },
         "java.lang.NoSuchMethodError"},
        {"an argument where none is taken", [&] { runtime.Call<std::int64_t>("maxMemory", 1); },
         "java.lang.NoSuchMethodError"},
        {"a long where an object is taken", [&] { manager.Call("getMemoryInfo", std::int64_t{0}); },
         "java.lang.NoSuchMethodError"},
        {"an object of another class", [&] { manager.Call("getMemoryInfo", runtime); },
         "java.lang.NoSuchMethodError"},
        {"a static method called on an object", [&] { runtime.Call<Object>("getRuntime"); },
         "java.lang.NoSuchMethodError"},
        {"a field read as another type",
         [] { android::GetStatic<std::int64_t>("android.os.Build$VERSION", "SDK_INT"); },
         "java.lang.NoSuchFieldError"},
        {"a constructor with arguments", [] { android::New(kMemoryInfo, 1); },
         "java.lang.NoSuchMethodError"},
        {"a null MemoryInfo", [&] { manager.Call("getMemoryInfo", nullptr); },
         "java.lang.NullPointerException"},
        {"a call on a null handle", [] { Object().Call<std::int64_t>("maxMemory"); },
         "java.lang.NullPointerException"},
        {"a handle of another bridge", [&] { foreign.Call<std::int64_t>("maxMemory"); },
         "java.lang.IllegalArgumentException"},
        {"a member whose code fails", [] { android::CallStatic("test.Broken", "fail"); },
         "java.lang.RuntimeException"},
    };
    // A case that raises nothing is recorded and the loop goes on. An exception of another type is
    // not caught here and ends the test as a failure, so the runtime_error of test.Broken must
    // arrive as a JavaException.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no JavaException";
        } catch (const JavaException& failure) {
            EXPECT_EQ(failure.exceptionClass(), c.exceptionClass)
                << c.what << ": " << failure.what();
        }
    }
    // With no bridge installed a call must still raise JavaException, so callers have one type to
    // catch.
    android::Install(nullptr);
    EXPECT_THROW(android::CurrentActivity(), JavaException);
}

// The app's helper classes register beside the system classes and are handed the activity,
// which is accepted where its class or one it extends is asked for.
TEST_F(DesktopBridgeTest, AHelperClassSlotsInAndTakesTheActivity) {
    desktop_android::DesktopBridge& bridge = Use({});
    // Registration comes first because the instance is built from the class the bridge returns.
    // The methods are added through that same reference, after registration, and still take
    // effect.
    desktop_android::JavaClass& registered =
        bridge.Register(desktop_android::JavaClass("com.halvane.utilities.Utilties"));
    auto instance = std::make_shared<desktop_android::Instance>(registered);
    registered.AddStaticMethod(
        "getInstance", android::Type::Object,
        {desktop_android::Parameter::ObjectOf("android.content.Context")},
        [instance](desktop_android::Arguments) { return android::Value(Object(instance)); });
    registered.AddMethod("IsConnected", android::Type::Boolean, {},
                         [](desktop_android::Instance&, desktop_android::Arguments) {
                             return android::Value(true);
                         });

    const Object utilities = android::CallStatic<Object>("com.halvane.utilities.Utilties",
                                                         "getInstance", android::CurrentActivity());
    EXPECT_TRUE(utilities.Call<bool>("IsConnected"));
    // A class name can be registered once. The second attempt is a mistake in the C++ code, not in
    // a Java call, hence invalid_argument and not JavaException.
    EXPECT_THROW(bridge.Register(desktop_android::JavaClass("com.halvane.utilities.Utilties")),
                 std::invalid_argument);
}

}  // namespace
