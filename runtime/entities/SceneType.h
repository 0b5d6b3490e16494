#pragma once

#include <cstdint>

#include "core/reflection/EnumHelper.h"

namespace Vyr
{

/// The kind of a scene. Event handlers are filtered by it; `None` on an event attribute means
/// every kind. The gaps are unassigned.
enum class SceneType : std::int32_t
{
    None = -1,
    Process = 0,
    Manager = 1,
    Realm = 2,
    Gate = 3,
    Http = 4,
    Location = 5,
    Map = 6,
    Router = 7,
    RouterManager = 8,
    Robot = 9,
    BenchmarkClient = 10,
    BenchmarkServer = 11,
    Benchmark = 12,
    Client = 31,
    Current = 34,
    Battle = 35,
    Story = 36,
    Ex0 = 37,
    Ex1 = 38,
    Ex2 = 39,
    Ex3 = 40,
    Ex4 = 41,
    Ex5 = 42,
};

template <>
struct EnumNames<SceneType>
{
    static constexpr EnumEntry<SceneType> Entries[] = {
        {SceneType::None, "None"},
        {SceneType::Process, "Process"},
        {SceneType::Manager, "Manager"},
        {SceneType::Realm, "Realm"},
        {SceneType::Gate, "Gate"},
        {SceneType::Http, "Http"},
        {SceneType::Location, "Location"},
        {SceneType::Map, "Map"},
        {SceneType::Router, "Router"},
        {SceneType::RouterManager, "RouterManager"},
        {SceneType::Robot, "Robot"},
        {SceneType::BenchmarkClient, "BenchmarkClient"},
        {SceneType::BenchmarkServer, "BenchmarkServer"},
        {SceneType::Benchmark, "Benchmark"},
        {SceneType::Client, "Client"},
        {SceneType::Current, "Current"},
        {SceneType::Battle, "Battle"},
        {SceneType::Story, "Story"},
        {SceneType::Ex0, "Ex0"},
        {SceneType::Ex1, "Ex1"},
        {SceneType::Ex2, "Ex2"},
        {SceneType::Ex3, "Ex3"},
        {SceneType::Ex4, "Ex4"},
        {SceneType::Ex5, "Ex5"},
    };
};

}  // namespace Vyr
