/*
 * Gives each device language a fixed 32-bit number and ties that number to its text name. The
 * enumeration carries the value, and the specialization of `EnumNames` below it holds the
 * value-to-name table for the enum helper.
 */
#pragma once

#include <cstdint>

#include "core/reflection/EnumHelper.h"

namespace Vyr::Engine
{

/// The device's language, as the engine reports it. Its name (`EnumHelper::ToString`, or a
/// format placeholder) is the engine's name of the language.
enum class SystemLanguage : std::int32_t
{
    // Later values count up from here in declared order, Arabic 1 to Vietnamese 18, so a language
    // inserted midway renumbers those after it.
    Unknown = 0,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    English,
    French,
    German,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Turkish,
    Vietnamese,
};

}  // namespace Vyr::Engine

template <>
struct Vyr::EnumNames<Vyr::Engine::SystemLanguage>
{
    using L = Vyr::Engine::SystemLanguage;
    // A language added to the enumeration needs its own row here, since nothing derives names from
    // the enumerators.
    static constexpr EnumEntry<L> Entries[] = {
        {L::Unknown, "Unknown"},
        {L::Arabic, "Arabic"},
        {L::Chinese, "Chinese"},
        {L::ChineseSimplified, "ChineseSimplified"},
        {L::ChineseTraditional, "ChineseTraditional"},
        {L::Dutch, "Dutch"},
        {L::English, "English"},
        {L::French, "French"},
        {L::German, "German"},
        {L::Indonesian, "Indonesian"},
        {L::Italian, "Italian"},
        {L::Japanese, "Japanese"},
        {L::Korean, "Korean"},
        {L::Portuguese, "Portuguese"},
        {L::Russian, "Russian"},
        {L::Spanish, "Spanish"},
        {L::Thai, "Thai"},
        {L::Turkish, "Turkish"},
        {L::Vietnamese, "Vietnamese"},
    };
};
