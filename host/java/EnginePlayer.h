#pragma once

#include <string_view>

#include "host/java/IJavaBridge.h"

namespace Vyr::Java
{

/// The engine's Java player class as the application's Java side has it: the current activity
/// lives in one of its static fields, and its native `sendMessage` carries messages from Java to
/// a named scene object (host/java/JavaMessages.h).
class EnginePlayer
{
public:
    EnginePlayer() = delete;

    static constexpr std::string_view ClassName = "com.velmor.engine.EnginePlayer";
    static constexpr std::string_view CurrentActivityField = "currentActivity";
    /// The declared class of the current activity.
    static constexpr std::string_view ActivityClass = "android.app.Activity";

    /// The current activity, read afresh from the player class: a new reference, null when the
    /// application has none.
    [[nodiscard]] static JavaRef CurrentActivity(IJavaBridge& bridge)
    {
        const JavaRef playerClass = bridge.FindClass(ClassName);
        return bridge.GetStaticObject(playerClass, CurrentActivityField, ActivityClass);
    }
};

}  // namespace Vyr::Java
