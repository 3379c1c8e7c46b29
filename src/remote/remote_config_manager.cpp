#include "remote/remote_config_manager.h"

#include <utility>

#include "remote/firebase_remote_adapter.h"
#include "remote/remote_config_catalogue.h"

namespace Halvane::RemoteData {

namespace {

engine::PerRun<RemoteConfigManager::LoaderFactory>& SelectedLoader() {
    static engine::PerRun<RemoteConfigManager::LoaderFactory> factory;
    return factory;
}

std::unique_ptr<RemoteConfigLoader> MakeLoader() {
    if (const auto& factory = SelectedLoader().get()) return factory();
    return std::make_unique<Adapters::FirebaseRemoteAdapter>();
}

}  // namespace

// A later manager removes its component; the object is kept by every set-up that finds no other
// manager, so a manager placed in a scene survives the scene's end.
engine::Service<RemoteConfigManager> RemoteConfigManager::sInstance{
    "RemoteConfigManager",
    &RemoteConfigManager::SetUp,
    {.duplicate = engine::OnDuplicate::RemoveComponent,
     .lifetime = engine::Lifetime::KeptOnEverySetUp}};

Firebase::KeyedNotification<bool, std::int32_t> RemoteConfigManager::onRemoteConfigLoaded{
    "RemoteConfigManager: a remote config listener"};

void RemoteConfigManager::SelectLoader(LoaderFactory factory) {
    SelectedLoader() = std::move(factory);
}

RemoteConfigManager* RemoteConfigManager::Instance() {
    return sInstance.GetOrCreate();
}

RemoteConfigManager* RemoteConfigManager::Existing() {
    return sInstance.Get();
}

void RemoteConfigManager::OnCreated() {
    SetUp();
}

void RemoteConfigManager::SetUp() {
    if (sInstance.SetUp(*this, isSetUpDone) != engine::SetUpResult::FirstSetUp) return;
    InitDefaultgParameters();
    configLoader = MakeLoader();
    if (!configLoader) {
        engine::LogError("RemoteConfigManager: no loader was made; the defaults stand");
        return;
    }
    // The loader lives and dies with this component, so its reports reach only a live manager;
    // the reference keeps a report queued at the very end from reaching a destroyed one.
    configLoader->StartLoadRemoteConfig(
        defaultValues,
        [self = ref<RemoteConfigManager>()](bool isUpdatedValues, std::int32_t tryCount) {
            if (RemoteConfigManager* manager = self.Get()) {
                manager->OnRemoteConfigLoaded(isUpdatedValues, tryCount);
            }
        });
}

void RemoteConfigManager::InitDefaultgParameters() {
    defaultParameters = DefaultParameters();
    remoteConfigParameters.clear();
    defaultValues.clear();
    for (const RemoteConfigParameter& parameter : defaultParameters) {
        remoteConfigParameters.emplace(parameter.ParameterName, parameter);
        defaultValues.emplace(parameter.Key, parameter.Value);
    }
}

void RemoteConfigManager::OnRemoteConfigLoaded(bool isUpdatedValues, std::int32_t tryCount) {
    if (configLoader) configLoader->ReadConfig(remoteConfigParameters);
    isLoaded = true;
    onRemoteConfigLoaded.Invoke(isUpdatedValues, tryCount);
}

void RemoteConfigManager::AddListener(const void* key, RemoteConfigLoadedAction action) {
    if (!action) return;
    onRemoteConfigLoaded.Add(key, action);
    if (isLoaded && configLoader) action(configLoader->IsUpdatedValues(), configLoader->TryCount());
}

void RemoteConfigManager::RemoveListener(const void* key) {
    onRemoteConfigLoaded.Remove(key);
}

const RemoteConfigValue* RemoteConfigManager::ValueOf(RemoteConfigParameterName name) const {
    const auto found = remoteConfigParameters.find(name);
    return found == remoteConfigParameters.end() ? nullptr : &found->second.Value;
}

std::int64_t RemoteConfigManager::GetLongValue(RemoteConfigParameterName name) const {
    const auto* value = ValueOf(name);
    const auto* number = value ? std::get_if<std::int64_t>(value) : nullptr;
    return number ? *number : DefaultLongParameter;
}

double RemoteConfigManager::GetDoubleValue(RemoteConfigParameterName name) const {
    const auto* value = ValueOf(name);
    const auto* number = value ? std::get_if<double>(value) : nullptr;
    return number ? *number : DefaultDoubleParameter;
}

std::string RemoteConfigManager::GetStringValue(RemoteConfigParameterName name) const {
    const auto* value = ValueOf(name);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : DefaultStringParameter;
}

bool RemoteConfigManager::GetBoolValue(RemoteConfigParameterName name) const {
    const auto* value = ValueOf(name);
    const auto* flag = value ? std::get_if<bool>(value) : nullptr;
    return flag ? *flag : false;
}

RemoteConfigValueSource RemoteConfigManager::GetValueSource(RemoteConfigParameterName name) const {
    if (!remoteConfigParameters.contains(name)) return RemoteConfigValueSource::Static;
    return configLoader ? configLoader->SourceOf(name) : RemoteConfigValueSource::Default;
}

std::optional<RemoteConfigParameter> RemoteConfigManager::GetParameter(
    RemoteConfigParameterName name) const {
    const auto found = remoteConfigParameters.find(name);
    if (found == remoteConfigParameters.end()) return std::nullopt;
    return found->second;
}

}  // namespace Halvane::RemoteData
