// A fresh memory store as the main store, the log record cleared and the console silent, for the
// profile tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace loomline::testing {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        loom::KeyValueStore::SetMain(&store);
        scene = std::make_unique<loom::Scene>("Profile");
    }
    void TearDown() override {
        scene.reset();
        loom::KeyValueStore::SetMain(nullptr);
    }

    template <typename T>
    T* Add() {
        return scene->CreateGameObject("Profile")->template AddComponent<T>();
    }

    std::size_t LinesContaining(std::string_view needle) const {
        std::size_t n = 0;
        for (const auto& l : loom::Log::Record()) n += l.text.find(needle) != std::string::npos;
        return n;
    }

    loom::MemoryKeyValueStore store;
    std::unique_ptr<loom::Scene> scene;
};

}  // namespace loomline::testing
