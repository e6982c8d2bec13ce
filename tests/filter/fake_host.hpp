// An in-process host for the plug-in's routines, configurable to behave like
// old, new, broken and hostile hosts. The complete fixture plug-in bundle is
// loaded for every test, so the plug-in finds the recording editor.
#pragma once

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "fixture_editor_log.h"
#include "glyphwright/host/host_handles.hpp"
#include "glyphwright/platform/host_api/filter_interface.h"

namespace gw::filter::testing {

struct FakeHostConfig {
    bool propertySuite = true;
    std::optional<int32_t> version = 0x00070000;     // nothing: the 'vers' query fails
    std::optional<int32_t> targetLayer = 2;          // nothing: 'tgly' fails
    std::optional<std::string> layerName = "Icons";  // nothing: 'lynm' fails
    bool advanceState = true;
    std::optional<int16_t> playInfo = plugInDialogDisplay;  // nothing: no descriptor parameters
    bool haveMask = false;
    VPoint imageSize{4, 6};
    VRect filterRect{1, 1, 3, 5};
    int32_t outColumnBytes = 5;
};

class FakeHost {
public:
    static constexpr int32_t kInRowPadding = 8;
    static constexpr uint8_t kUntouchedOutput = 0x11;

    explicit FakeHost(FakeHostConfig config = {});
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Calls PluginMain with this host's record; returns the result word.
    int16_t Call(int16_t selector);
    // Makes this host current without a selector, for calling routines directly.
    template <typename F>
    auto With(F&& routine) {
        Scope scope(this);
        return routine();
    }

    FakeHostConfig config;
    FilterRecord record{};
    PropertyProcs propertyProcs{};
    PIDescriptorParameters descriptor{};
    gw::host::HostHandles handles;
    int advanceStateCalls = 0;
    OSErr advanceStateResult = noErr;
    // Runs after each advanceState has filled the buffers, to spoil them.
    std::function<void(FilterRecord&)> afterAdvanceState;
    std::vector<uint8_t> input;
    std::vector<uint8_t> output;

    // The input pixel (x, y) of the document.
    static std::vector<uint8_t> InputPixel(int32_t x, int32_t y);
    OSErr AdvanceState();
    OSErr GetProperty(PIType key, int32_t index, intptr_t* simple, Handle* complex);

private:
    class Scope {
    public:
        explicit Scope(FakeHost* host);
        ~Scope();

    private:
        FakeHost* previous_;
        gw::host::HostHandles::ScopedCurrent handles_;
    };
};

// The recording editor of the complete fixture bundle, emptied.
FixtureEditorLog* ResetEditorLog();
FixtureEditorLog* EditorLog();
std::string FixtureBundle(const char* name);

// Starts every test with an empty editor log, the default system version and
// an editor that applies.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FixtureEditorLog* log_ = nullptr;
};

}  // namespace gw::filter::testing
