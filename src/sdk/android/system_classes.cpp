/*
 * Fills a bridge with the Java classes, members and long-lived objects through which the app sees
 * a Device. Most members are small lambdas that hold a share of the device and ask it when they
 * are called, so the device lives as long as they do. Control usually starts at the player class's
 * currentActivity, goes through getSystemService to a manager, and from there to the device.
 * Memory figures travel through an object the caller makes and getMemoryInfo fills. Objects point
 * back to their class without owning it, so the registered classes have to stay in place while
 * objects are in use.
 */
#include "sdk/android/system_classes.h"

#include <utility>

namespace desktop_android {

namespace {

// Members are matched by exact class name, so a name used both to register a class and as a
// parameter's type comes from one constant. A nested class is joined to its outer one with '$'.
constexpr const char* kContext = "android.content.Context";
constexpr const char* kActivity = "android.app.Activity";
constexpr const char* kActivityManager = "android.app.ActivityManager";
constexpr const char* kMemoryInfo = "android.app.ActivityManager$MemoryInfo";
constexpr const char* kTelephonyManager = "android.telephony.TelephonyManager";
constexpr const char* kLocale = "java.util.Locale";

using P = Parameter;

// An ActivityManager.MemoryInfo: zero until getMemoryInfo fills it, as on Android.
class MemoryInfoObject final : public Instance {
  public:
    using Instance::Instance;
    // Not const, unlike a locale's country in effect: getMemoryInfo writes here through the handle
    // it is given.
    MemoryInfoFigures figures;
};

// A java.util.Locale, fixed once made, as Java's are.
class LocaleObject final : public Instance {
  public:
    LocaleObject(const JavaClass& javaClass, std::optional<std::string> itsCountry)
        : Instance(javaClass), country(std::move(itsCountry)) {}
    // nullopt reaches the caller of getCountry as Java's null, which is not the same as an empty
    // text.
    std::optional<std::string> country;
};

// The cast is not checked. It relies on the signature match having settled the object's class, so
// whatever is made for a class whose members use As<T> must really be a T; a plain Instance there
// would be undefined behaviour.
template <class T>
T& As(Instance& instance) {
    return static_cast<T&>(instance);
}

void RegisterMemoryInfo(DesktopBridge& bridge) {
    JavaClass& memoryInfo = bridge.Register(JavaClass(kMemoryInfo, {"android.os.Parcelable"}));
    // The body keeps a reference to the registered class, not to the temporary passed to Register,
    // and each new object points to that same class.
    memoryInfo.AddConstructor(
        {}, [&memoryInfo](Arguments) { return std::make_shared<MemoryInfoObject>(memoryInfo); });
    memoryInfo.AddField("availMem", Type::Long, [](const Instance& self) {
        return Value(static_cast<const MemoryInfoObject&>(self).figures.availMem);
    });
    memoryInfo.AddField("totalMem", Type::Long, [](const Instance& self) {
        return Value(static_cast<const MemoryInfoObject&>(self).figures.totalMem);
    });
}

// The activity manager and the telephony manager, the two services the activity hands out.
struct Services {
    // Made once and shared, so asking for a service twice gives the same object.
    Object activityManager;
    Object telephonyManager;
};

Services RegisterServices(DesktopBridge& bridge, const std::shared_ptr<const Device>& device) {
    JavaClass& activityManager = bridge.Register(JavaClass(kActivityManager));
    activityManager.AddMethod(
        "getMemoryInfo", Type::Void, {P::ObjectOf(kMemoryInfo)},
        [device](Instance&, Arguments arguments) {
            const Object info = ObjectAt(arguments, 0);
            // A null passes the signature check, as object parameters accept it, so it has to be
            // caught before the cast below.
            if (info.IsNull()) {
                throw android::JavaException("java.lang.NullPointerException",
                                             "getMemoryInfo: the MemoryInfo is null");
            }
            // Both figures are replaced together in the caller's own object. Its availMem and
            // totalMem then stay as they are until the next getMemoryInfo on it.
            As<MemoryInfoObject>(InstanceOf(info)).figures = device->MemoryInfo();
            return Value();
        });

    JavaClass& telephony = bridge.Register(JavaClass(kTelephonyManager));
    telephony.AddMethod("getSimCountryIso", Type::String, {}, [device](Instance&, Arguments) {
        return TextValue(device->SimCountryIso());
    });
    telephony.AddMethod("getNetworkCountryIso", Type::String, {}, [device](Instance&, Arguments) {
        return TextValue(device->NetworkCountryIso());
    });

    return {Object(std::make_shared<Instance>(activityManager)),
            Object(std::make_shared<Instance>(telephony))};
}

void RegisterActivity(DesktopBridge& bridge, Services services) {
    JavaClass& context = bridge.Register(JavaClass(kContext));
    context.AddStaticField("ACTIVITY_SERVICE", Type::String,
                           [] { return TextValue(kActivityService); });
    context.AddStaticField("TELEPHONY_SERVICE", Type::String,
                           [] { return TextValue(kTelephonyService); });

    JavaClass& activityClass = bridge.Register(JavaClass(kActivity, {kContext}));
    // Android answers null for a service it does not have, and for a null name.
    activityClass.AddMethod("getSystemService", Type::Object, {P::Of(Type::String)},
                            [services](Instance&, Arguments arguments) {
                                // A null name becomes nullopt, which equals neither service name,
                                // so it falls through to the null result without a test of its
                                // own.
                                const std::optional<std::string> name = TextAt(arguments, 0);
                                if (name == kActivityService)
                                    return Value(services.activityManager);
                                if (name == kTelephonyService) {
                                    return Value(services.telephonyManager);
                                }
                                // A null object rather than the bare Value() that getMemoryInfo
                                // returns for void, since the declared result here is an object.
                                return Value(Object());
                            });

    // The lambda's copy of the handle keeps this one activity alive, and each read of
    // currentActivity returns it.
    const Object activity(std::make_shared<Instance>(activityClass));
    JavaClass& player = bridge.Register(JavaClass(std::string(android::kPlayerClass)));
    player.AddStaticField("currentActivity", Type::Object, [activity] { return Value(activity); });
}

void RegisterRuntime(DesktopBridge& bridge, const std::shared_ptr<const Device>& device) {
    JavaClass& version = bridge.Register(JavaClass("android.os.Build$VERSION"));
    version.AddStaticField("SDK_INT", Type::Int, [device] { return Value(device->SdkInt()); });

    JavaClass& runtimeClass = bridge.Register(JavaClass("java.lang.Runtime"));
    // One shared object, as Java has a single Runtime per process. It holds no figures itself.
    const Object runtime(std::make_shared<Instance>(runtimeClass));
    runtimeClass.AddStaticMethod("getRuntime", Type::Object, {},
                                 [runtime](Arguments) { return Value(runtime); });
    runtimeClass.AddMethod("maxMemory", Type::Long, {}, [device](Instance&, Arguments) {
        return Value(device->Runtime().maxMemory);
    });
    // Each of the three figures asks the device again, so total and free taken one after the other
    // need not belong to the same moment.
    runtimeClass.AddMethod("totalMemory", Type::Long, {}, [device](Instance&, Arguments) {
        return Value(device->Runtime().totalMemory);
    });
    runtimeClass.AddMethod("freeMemory", Type::Long, {}, [device](Instance&, Arguments) {
        return Value(device->Runtime().freeMemory);
    });
}

void RegisterLocale(DesktopBridge& bridge, const std::shared_ptr<const Device>& device) {
    JavaClass& locale = bridge.Register(JavaClass(kLocale));
    // Makes a new object per call with the country of that moment; a locale handed out earlier
    // keeps the country it was made with.
    locale.AddStaticMethod("getDefault", Type::Object, {}, [device, &locale](Arguments) {
        return Value(Object(std::make_shared<LocaleObject>(locale, device->LocaleCountry())));
    });
    locale.AddMethod("getCountry", Type::String, {}, [](Instance& self, Arguments) {
        return TextValue(As<LocaleObject>(self).country);
    });
}

}  // namespace

void RegisterSystemClasses(DesktopBridge& bridge, std::shared_ptr<const Device> device) {
    RegisterMemoryInfo(bridge);
    // RegisterServices runs first, as its two handles are what getSystemService will hand out.
    RegisterActivity(bridge, RegisterServices(bridge, device));
    RegisterRuntime(bridge, device);
    RegisterLocale(bridge, device);
}

std::shared_ptr<DesktopBridge> MakeDesktopBridge(std::shared_ptr<const Device> device) {
    auto bridge = std::make_shared<DesktopBridge>();
    RegisterSystemClasses(*bridge, std::move(device));
    return bridge;
}

}  // namespace desktop_android
