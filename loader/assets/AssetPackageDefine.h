/*
 * Holds the asset package names as compile-time constants, so that code creating or looking up a
 * package spells its name the same way everywhere it uses them.
 */
#pragma once

#include <string_view>

namespace Vyr::Client
{

/// The names of the game's asset packages; each name is its own value.
struct AssetPackageDefine
{
    // The struct is a namespace for constants and cannot be constructed.
    AssetPackageDefine() = delete;

    // Despite its name this is not the package that AssetPackageHelper::Initialize passes to
    // SetDefaultPackage; that one is BasePackage, which also stands in when the remote description
    // lists no packages.
    static constexpr std::string_view DefaultPackage = "DefaultPackage";
    static constexpr std::string_view BasePackage = "BasePackage";
    static constexpr std::string_view UIPackage = "UIPackage";
    static constexpr std::string_view ConfigPackage = "ConfigPackage";
    static constexpr std::string_view MainUIPackage = "MainUIPackage";
    static constexpr std::string_view ActivityUIPackage = "ActivityUIPackage";
    static constexpr std::string_view Activity2UIPackage = "Activity2UIPackage";
    static constexpr std::string_view Activity3UIPackage = "Activity3UIPackage";
    static constexpr std::string_view Activity4UIPackage = "Activity4UIPackage";
    static constexpr std::string_view Activity5UIPackage = "Activity5UIPackage";
    static constexpr std::string_view Activity6UIPackage = "Activity6UIPackage";
    static constexpr std::string_view Activity7UIPackage = "Activity7UIPackage";
    static constexpr std::string_view Activity8UIPackage = "Activity8UIPackage";
    static constexpr std::string_view Activity9UIPackage = "Activity9UIPackage";
    static constexpr std::string_view Activity10UIPackage = "Activity10UIPackage";
};

}  // namespace Vyr::Client
