/*
 * Implements the in-process test host. A FakeHost fills a FilterRecord from its config, and Call
 * hands that record to PluginMain while a Scope makes the host current through a file-level
 * pointer, so the plain callbacks given to the plug-in can forward advanceState and property
 * queries to that host's AdvanceState and GetProperty. AdvanceState builds an input buffer from
 * the InputPixel formula and a fresh output buffer for the requested rectangles, then lets a test
 * hook spoil them. A global test environment loads the complete fixture plug-in before the tests
 * run, and EditorLog reaches the fixture editor's shared log through an exported accessor.
 * PluginTest resets that log and two environment variables around each test.
 */
#include "fake_host.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "glyphwright/filter/plugin_entry.h"
#include "glyphwright/platform/host_api/system_services.hpp"
#include "glyphwright/platform/mac/gestalt.hpp"

namespace gw::filter::testing {
namespace {

// The host the callbacks forward to; set by a Scope and restored when it ends, so nested Scopes
// unwind in order. The callbacks use it directly, so they must only be reached inside Call or
// With.
FakeHost* currentHost = nullptr;

OSErr advanceStateProc() { return currentHost->AdvanceState(); }

// A query for any signature other than the Photoshop one is answered as undefined before the host
// is consulted.
OSErr getPropertyProc(PIType signature, PIType key, int32_t index, intptr_t* simple, Handle* complex) {
    if (signature != kPhotoshopSignature) return errPlugInPropertyUndefined;
    return currentHost->GetProperty(key, index, simple, complex);
}

// Path of the editor library, nested in its own bundle inside the complete fixture plug-in's
// bundle.
std::string editorPath() {
    return FixtureBundle("complete") +
           "/Contents/Resources/GlyphwrightBundle.bundle/Contents/Linux/GlyphwrightBundle.so";
}

// The plug-in finds its own bundle among the loaded objects, as in a host.
class LoadedPluginBundle : public ::testing::Environment {
public:
    // If the plug-in library cannot be loaded, setup fails with dlerror's text; RTLD_LOCAL keeps
    // its symbols out of the global namespace.
    void SetUp() override {
        const std::string plugin = FixtureBundle("complete") + "/Contents/Linux/Glyphwright.so";
        handle_ = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    // The handle stays null when SetUp's assertion failed, so only a loaded library is closed.
    void TearDown() override {
        if (handle_ != nullptr) dlclose(handle_);
    }

private:
    void* handle_ = nullptr;
};

// Registering during static initialisation makes gtest set this environment up before any test;
// gtest owns the object from here on.
[[maybe_unused]] ::testing::Environment* const loadedPluginBundle =
    ::testing::AddGlobalTestEnvironment(new LoadedPluginBundle);

// The subtraction is done in 64 bits, so extreme coordinates such as 0 to INT32_MAX, or a negative
// left, cannot overflow.
int64_t width(const VRect& r) { return int64_t{r.right} - r.left; }
int64_t height(const VRect& r) { return int64_t{r.bottom} - r.top; }

}  // namespace

std::string FixtureBundle(const char* name) {
    return std::string(GW_FIXTURE_BUNDLES_DIR) + "/" + name + "/Glyphwright.plugin";
}

// The dlopen runs only on the first call, because the handle is a function-local static; a failed
// load stays null for every later call. Returns null if the library or its exported accessor is
// missing.
FixtureEditorLog* EditorLog() {
    // The same object the plug-in loads; it is never unloaded.
    static void* handle = dlopen(editorPath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) return nullptr;
    auto state = reinterpret_cast<FixtureEditorLogProc>(dlsym(handle, kFixtureEditorLogName));
    return state != nullptr ? state() : nullptr;
}

// Assigning a value-initialised log zeroes every counter and pointer before the next test.
FixtureEditorLog* ResetEditorLog() {
    FixtureEditorLog* log = EditorLog();
    if (log != nullptr) *log = FixtureEditorLog{};
    return log;
}

// Calling TearDown here clears the system-version and editor-apply variables, so a test starts
// from the defaults even if an earlier test left them set.
void PluginTest::SetUp() {
    log_ = ResetEditorLog();
    ASSERT_NE(log_, nullptr);
    TearDown();
}

void PluginTest::TearDown() {
    unsetenv(gw::platform::mac::kSystemVersionVariable);
    unsetenv(kFixtureEditorApplyVariable);
}

// Saves the previously current host for the destructor and makes this host's handle table current
// through the ScopedCurrent member.
FakeHost::Scope::Scope(FakeHost* host) : previous_(currentHost), handles_(&host->handles) { currentHost = host; }

FakeHost::Scope::~Scope() { currentHost = previous_; }

// Optional features switched off in the config become null procs. Descriptor parameters are given
// only when playInfo is set. planes is always 4.
FakeHost::FakeHost(FakeHostConfig c) : config(std::move(c)) {
    propertyProcs = PropertyProcs{1, 2, getPropertyProc, nullptr};
    record.imageSize = config.imageSize;
    record.planes = 4;
    record.filterRect = config.filterRect;
    record.haveMask = config.haveMask;
    record.advanceState = config.advanceState ? advanceStateProc : nullptr;
    record.propertyProcs = config.propertySuite ? &propertyProcs : nullptr;
    record.handleProcs = gw::host::HostHandles::Procs();
    if (config.playInfo) {
        descriptor.playInfo = *config.playInfo;
        record.descriptorParameters = &descriptor;
    }
}

// About is handed a zeroed AboutRecord, not the host's filter record.
int16_t FakeHost::Call(int16_t selector) {
    Scope scope(this);
    int16_t result = 0x7777;  // PluginMain must overwrite it
    intptr_t data = 0;
    PluginMainProc entry = PluginMain;
    if (selector == filterSelectorAbout) {
        AboutRecord about{};
        entry(selector, &about, &data, &result);
    } else {
        entry(selector, &record, &data, &result);
    }
    return result;
}

// The cast wraps each channel at 256, and alpha is always 200. For (3, 10) this gives 30, 200, 14,
// 200.
std::vector<uint8_t> FakeHost::InputPixel(int32_t x, int32_t y) {
    return {static_cast<uint8_t>(10 * x), static_cast<uint8_t>(20 * y), static_cast<uint8_t>(x + y + 1), 200};
}

// Both pointers are cleared first, so an empty rectangle leaves its buffer null. With the default
// filter rectangle, 4 wide and 2 high, input rows are 4 x 4 + 8 = 24 bytes and output rows are 4 x
// 5 = 20 bytes filled with kUntouchedOutput. The hook runs last, so it can change anything,
// pointers included. The configured result is returned whatever the buffers hold.
OSErr FakeHost::AdvanceState() {
    ++advanceStateCalls;
    record.inData = record.outData = nullptr;
    const VRect in = record.inRect;
    if (width(in) > 0 && height(in) > 0) {
        record.inRowBytes = static_cast<int32_t>(width(in) * 4 + kInRowPadding);
        input.assign(static_cast<std::size_t>(record.inRowBytes * height(in)), 0);
        for (int32_t y = 0; y < height(in); ++y) {
            for (int32_t x = 0; x < width(in); ++x) {
                const auto pixel = InputPixel(in.left + x, in.top + y);
                std::memcpy(&input[static_cast<std::size_t>(y * record.inRowBytes + x * 4)], pixel.data(), 4);
            }
        }
        record.inData = input.data();
    }
    const VRect out = record.outRect;
    if (width(out) > 0 && height(out) > 0) {
        record.outColumnBytes = config.outColumnBytes;
        record.outRowBytes = static_cast<int32_t>(width(out) * config.outColumnBytes);
        output.assign(static_cast<std::size_t>(record.outRowBytes * height(out)), kUntouchedOutput);
        record.outData = output.data();
    }
    if (afterAdvanceState) afterAdvanceState(record);
    return advanceStateResult;
}

// Only the layer name looks at index, and it is answered only for the configured target layer. The
// name comes back as a new handle from this host's table, whose live count tests check for
// disposal.
OSErr FakeHost::GetProperty(PIType key, int32_t index, intptr_t* simple, Handle* complex) {
    switch (key) {
        case propVersion:
            if (!config.version) return errPlugInPropertyUndefined;
            *simple = *config.version;
            return noErr;
        case propTargetLayerIndex:
            if (!config.targetLayer) return errPlugInPropertyUndefined;
            *simple = *config.targetLayer;
            return noErr;
        case propLayerName:
            if (!config.layerName || !config.targetLayer || index != *config.targetLayer)
                return errPlugInPropertyUndefined;
            *complex = handles.NewWithBytes(*config.layerName);
            return noErr;
        default:
            return errPlugInPropertyUndefined;
    }
}

}  // namespace gw::filter::testing
