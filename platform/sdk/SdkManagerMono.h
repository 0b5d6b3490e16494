#pragma once

#include <string>
#include <string_view>

#include "host/engine/ScriptComponent.h"
#include "host/java/JavaMessages.h"

namespace Vyr::Client
{

/// The scene component that takes the Java side's answers: they arrive as messages to the
/// object "SdkManager", method "OnOperationResponce". The first one made stays for the whole run
/// (it survives scene loads); any later one destroys its object at once.
class SdkManagerMono final : public Engine::ScriptComponent, public Java::IJavaMessageReceiver
{
public:
    /// The live component, or null.
    [[nodiscard]] static SdkManagerMono* Instance() noexcept;

    /// One SDK answer, the JSON text of a `ResponceMessage`: logged (with the length of its
    /// `msg` in place of the text), read, and handed to `SdkManager::OnGetSDKResponce`. An answer
    /// that does not parse is logged and dropped.
    void OnOperationResponce(const std::string& returnStr);

    bool ReceiveJavaMessage(std::string_view methodName, const std::string& message) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vyr::Client
