/*
 * Registers the app's three helper classes with the bridge, each member a lambda that asks the
 * device profile first and then works on the AppSide, the device or a preference store.
 * RegisterAppHelperClasses calls one function per class, which puts an empty JavaClass into the
 * bridge and fills in the members through the reference it gets back. Objects are made by
 * getInstance, one per class, and later calls come in on that object. The lambdas share ownership
 * of the device and the AppSide, so both live as long as the classes need them.
 */
#include "sdk/android/app_helper_classes.h"

#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/preferences.h"

namespace desktop_android {

namespace {

using P = Parameter;

// Every call of a class the profile makes fail raises what a broken Java side would.
void FailIfAsked(const Device& device, const char* className) {
    // Asked at each call, before the member does anything, so a failing call leaves no toast,
    // link, record or stored value behind.
    if (device.Failing(className)) {
        throw android::JavaException(
            "java.lang.RuntimeException",
            std::string(className) + " failed, as the device profile has it fail");
    }
}

// Registers the static getInstance(activity) of `javaClass`, which answers `instance` (made on
// the first call), or null when `nullWhenFailing` and the profile makes the class fail.
void AddGetInstance(JavaClass& javaClass, std::shared_ptr<const Device> device,
                    std::function<Object()> instance, bool nullWhenFailing) {
    // The activity is only part of the signature; the body ignores it.
    javaClass.AddStaticMethod(
        "getInstance", Type::Object, {P::ObjectOf("android.app.Activity")},
        [device, instance, nullWhenFailing, name = javaClass.name()](Arguments) {
            // Must come before FailIfAsked, which would throw where the caller is to get null.
            if (nullWhenFailing && device->Failing(name)) return Value(Object());
            FailIfAsked(*device, name.c_str());
            return Value(instance());
        });
}

// The one object of a class, made when first asked for.
std::function<Object()> Singleton(std::function<std::shared_ptr<Instance>()> make) {
    // held is shared because copying a std::function copies the lambda: with the Object held by
    // value, each copy would make an instance of its own. If make throws, held stays null and the
    // next call tries again.
    auto held = std::make_shared<Object>();
    return [held, make = std::move(make)]() {
        if (held->IsNull()) *held = Object(make());
        return *held;
    };
}

void RegisterUtilties(DesktopBridge& bridge, const std::shared_ptr<const Device>& device,
                      const std::shared_ptr<AppSide>& side) {
    // Has to be a reference. The members must go into the class the bridge stores, and the
    // getInstance lambda keeps its address after this function returns.
    JavaClass& utilties = bridge.Register(JavaClass(kUtiltiesClass));
    AddGetInstance(utilties, device,
                   Singleton([&utilties] { return std::make_shared<Instance>(utilties); }), false);
    utilties.AddMethod("OpenLinkInPlayStore", Type::Void, {P::Of(Type::String)},
                       [device, side](Instance&, Arguments arguments) {
                           FailIfAsked(*device, kUtiltiesClass);
                           // A null text becomes "". The answer of OpenLink, whether the address
                           // was opened, has no way back through a void method.
                           side->OpenLink(TextAt(arguments, 0).value_or(""));
                           return Value();
                       });
    utilties.AddMethod("IsConnected", Type::Boolean, {}, [device](Instance&, Arguments) {
        FailIfAsked(*device, kUtiltiesClass);
        return Value(device->Connected());
    });
    utilties.AddMethod("ShowToast", Type::Void, {P::Of(Type::String)},
                       [device, side](Instance&, Arguments arguments) {
                           FailIfAsked(*device, kUtiltiesClass);
                           // An empty or null text is still listed in AppSide's toasts(), but not
                           // shown.
                           side->ShowToast(TextAt(arguments, 0).value_or(""));
                           return Value();
                       });
}

// The Android side's store: the engine's preference store on a file of its own, so that it is
// written as atomically and a damaged file is kept aside and reported the same way.
class AppPreferencesObject final : public Instance {
  public:
    AppPreferencesObject(const JavaClass& javaClass, const std::filesystem::path& file)
        : Instance(javaClass), store(file) {}
    engine::PreferenceStore store;
};

engine::PreferenceStore& StoreOf(Instance& self) {
    // Unchecked cast: it holds because objects of this class come from the getInstance below,
    // which makes an AppPreferencesObject. A constructor added to the class must make the same
    // type.
    return static_cast<AppPreferencesObject&>(self).store;
}

void RegisterAppPreferences(DesktopBridge& bridge, const std::shared_ptr<const Device>& device,
                            std::filesystem::path file) {
    JavaClass& prefs = bridge.Register(JavaClass(kAppPreferencesClass));
    // file is captured by value, as the store opens it on the first getInstance, after this
    // function has returned.
    AddGetInstance(prefs, device, Singleton([&prefs, file] {
                       return std::make_shared<AppPreferencesObject>(prefs, file);
                   }),
                   false);
    // Each member checks the profile first; a key or text that is Java's null reads as "".
    const auto add = [&prefs, device](
                         const char* name, Type result, std::vector<Parameter> params,
                         std::function<Value(engine::PreferenceStore&, Arguments)> body) {
        // body gets the store instead of the instance, so a member added this way cannot skip the
        // profile check.
        prefs.AddMethod(name, result, std::move(params),
                        [device, body = std::move(body)](Instance& self, Arguments arguments) {
                            FailIfAsked(*device, kAppPreferencesClass);
                            return body(StoreOf(self), arguments);
                        });
    };
    const auto key = [](Arguments arguments) { return TextAt(arguments, 0).value_or(""); };
    const P text = P::Of(Type::String);
    add("getString", Type::String, {text, text}, [key](auto& store, Arguments a) {
        // HasKey is asked first because the given default may be null, which a stored text cannot
        // be. A key holding "" answers "", not the default.
        return TextValue(store.HasKey(key(a)) ? std::optional(store.GetString(key(a)))
                                              : TextAt(a, 1));
    });
    add("getInt", Type::Int, {text, P::Of(Type::Int)}, [key](auto& store, Arguments a) {
        return Value(store.GetInt(key(a), ArgumentAt<std::int32_t>(a, 1)));
    });
    add("getFloat", Type::Float, {text, P::Of(Type::Float)}, [key](auto& store, Arguments a) {
        return Value(store.GetFloat(key(a), ArgumentAt<float>(a, 1)));
    });
    add("contains", Type::Boolean, {text},
        [key](auto& store, Arguments a) { return Value(store.HasKey(key(a))); });
    add("remove", Type::Void, {text}, [key](auto& store, Arguments a) {
        store.DeleteKey(key(a));
        return Value();
    });
    add("clear", Type::Void, {}, [](auto& store, Arguments) {
        store.DeleteAll();
        return Value();
    });
    add("putString", Type::Void, {text, text}, [key](auto& store, Arguments a) {
        // A null text is stored as "" and does not remove the key.
        store.SetString(key(a), TextAt(a, 1).value_or(""));
        return Value();
    });
    add("putInt", Type::Void, {text, P::Of(Type::Int)}, [key](auto& store, Arguments a) {
        store.SetInt(key(a), ArgumentAt<std::int32_t>(a, 1));
        return Value();
    });
    add("putFloat", Type::Void, {text, P::Of(Type::Float)}, [key](auto& store, Arguments a) {
        store.SetFloat(key(a), ArgumentAt<float>(a, 1));
        return Value();
    });
    // Android's apply() writes in the background and reports nothing; a failed write is logged
    // by the store and the values stay in memory for the next apply.
    add("apply", Type::Void, {}, [](auto& store, Arguments) {
        (void)store.Save();
        return Value();
    });
}

void RegisterAppInitializer(DesktopBridge& bridge, const std::shared_ptr<const Device>& device,
                            const std::shared_ptr<AppSide>& side) {
    JavaClass& initializer = bridge.Register(JavaClass(kAppInitializerClass));
    AddGetInstance(initializer, device,
                   Singleton([&initializer] { return std::make_shared<Instance>(initializer); }),
                   true);
    const P activity = P::ObjectOf("android.app.Activity");
    const P text = P::Of(Type::String);
    const auto add = [&initializer, device, side](const char* name, Type result,
                                                  std::vector<Parameter> params,
                                                  std::function<std::string(Arguments)> shown) {
        // shown turns the arguments into the text between the brackets. Nothing is timed or closed
        // here; the call is only logged and recorded.
        initializer.AddMethod(name, result, std::move(params),
                              [device, side, name = std::string(name), shown = std::move(shown)](
                                  Instance&, Arguments a) {
                                  FailIfAsked(*device, kAppInitializerClass);
                                  side->Record(name + "(" + shown(a) + ")");
                                  return Value();
                              });
    };
    add("CurrentLoadedScene", Type::Void, {activity, text, text, text}, [](Arguments a) {
        // The activity at 0 is left out of the record. With "Menu", null and "3" it reads
        // CurrentLoadedScene(Menu, null, 3).
        return TextAt(a, 1).value_or("null") + ", " + TextAt(a, 2).value_or("null") + ", " +
               TextAt(a, 3).value_or("null");
    });
    add("SetHandler", Type::Void, {activity}, [](Arguments) { return std::string(); });
    add("updateWaitTime", Type::Void, {P::Of(Type::Long)},
        [](Arguments a) { return std::to_string(ArgumentAt<std::int64_t>(a, 0)); });
    // The time is argument 1 here, after the activity, but argument 0 in updateWaitTime.
    add("ReadyToClose", Type::Void, {activity, P::Of(Type::Long)},
        [](Arguments a) { return std::to_string(ArgumentAt<std::int64_t>(a, 1)); });
    add("CancelToClose", Type::Void, {activity}, [](Arguments) { return std::string(); });
    // Added directly, as it answers a text and must not count itself: after three recorded calls
    // it says "calls taken 3", however often it is asked.
    initializer.AddMethod("GetStatistics", Type::String, {}, [device, side](Instance&, Arguments) {
        FailIfAsked(*device, kAppInitializerClass);
        return TextValue("calls taken " + std::to_string(side->calls().size()));
    });
}

}  // namespace

// Call once per bridge: Register throws std::invalid_argument for a class name it already has.
void RegisterAppHelperClasses(DesktopBridge& bridge, std::shared_ptr<const Device> device,
                              std::shared_ptr<AppSide> side, std::filesystem::path dataFolder) {
    RegisterUtilties(bridge, device, side);
    RegisterAppPreferences(bridge, device, dataFolder / kAppPreferencesFile);
    RegisterAppInitializer(bridge, device, side);
}

}  // namespace desktop_android
