// The host's side of the interface, driven by a scripted plug-in: the order
// of the selectors, advanceState's checks and buffers, the write-back with a
// selection, and the property and handle suites.
#include <gtest/gtest.h>

#include <functional>

#include "glyphwright/host/filter_host.hpp"

namespace gw::host {
namespace {

// Every selector the host passes to the plug-in, in order, including about. Tests compare it with
// sequences such as {1, 2, 3, 4, 5}.
std::vector<int16_t> calls;
// The test's plug-in body. When it is empty, the plug-in changes nothing in the record or the
// result.
std::function<void(int16_t, FilterRecord&, int16_t*)> script;

// The entry point handed to FilterHost::Run. It logs each selector, then forwards all but the
// about selector to script, so scripts never see about.
void ScriptedPluginMain(int16_t selector, void* record, intptr_t*, int16_t* result) {
    calls.push_back(selector);
    if (script && selector != filterSelectorAbout) script(selector, *static_cast<FilterRecord*>(record), result);
}

// Builds a layer whose bytes encode their position: red x*16, green y*16, blue x+y, alpha 255. For
// example, pixel (2, 1) is {32, 16, 3, 255}. Values wrap once x or y reaches 16.
RgbaImage Layer(int32_t width, int32_t height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 16);
            p[1] = static_cast<uint8_t>(y * 16);
            p[2] = static_cast<uint8_t>(x + y);
            p[3] = 255;
        }
    }
    return image;
}

// Clears both globals before and after each test, so a script from one test can never run in the
// next.
class FilterHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        script = nullptr;
    }
    void TearDown() override { script = nullptr; }
};

// With no script the run still makes exactly one continue, the 4 between start and the last
// selector.
TEST_F(FilterHostTest, CallsTheSelectorsInOrderAndContinueAtLeastOnce) {
    FilterHost host(Layer(4, 3), std::nullopt, {});
    const RunOutcome outcome = host.Run(ScriptedPluginMain);
    EXPECT_TRUE(outcome.ok()) << outcome.problem;
    EXPECT_EQ(calls, (std::vector<int16_t>{1, 2, 3, 4, 5}));
}

// Trace: start sets a non-empty inRect. Continue rounds 1 and 2 keep it (++rounds < 3), and round
// 3 empties it. That gives three 4s, then 5.
TEST_F(FilterHostTest, ContinuesWhileTheRectanglesAreNotEmpty) {
    int rounds = 0;
    script = [&](int16_t selector, FilterRecord& r, int16_t*) {
        r.inputRate = 0x10000;
        if (selector == filterSelectorStart || (selector == filterSelectorContinue && ++rounds < 3)) {
            r.inRect = VRect{0, 0, 1, 1};
        } else if (selector == filterSelectorContinue) {
            r.inRect = VRect{0, 0, 0, 0};
        }
    };
    FilterHost host(Layer(4, 3), std::nullopt, {});
    EXPECT_TRUE(host.Run(ScriptedPluginMain).ok());
    EXPECT_EQ(calls, (std::vector<int16_t>{1, 2, 3, 4, 4, 4, 5}));
}

// outRect is non-empty after every call, so the host must end the run on its own and say why.
TEST_F(FilterHostTest, APluginThatNeverFinishesIsStopped) {
    script = [](int16_t, FilterRecord& r, int16_t*) { r.outRect = VRect{0, 0, 1, 1}; };
    FilterHost host(Layer(2, 2), std::nullopt, {});
    const RunOutcome outcome = host.Run(ScriptedPluginMain);
    EXPECT_EQ(outcome.problem, "the plug-in never emptied its rectangles");
}

// When start fails, neither continue nor finish is called. The outcome records which selector
// failed and its result.
TEST_F(FilterHostTest, AnErrorResultStopsTheRunWithoutFinish) {
    script = [](int16_t selector, FilterRecord&, int16_t* result) {
        if (selector == filterSelectorStart) *result = -108;
    };
    FilterHost host(Layer(2, 2), std::nullopt, {});
    const RunOutcome outcome = host.Run(ScriptedPluginMain);
    EXPECT_EQ(outcome.selector, filterSelectorStart);
    EXPECT_EQ(outcome.result, -108);
    EXPECT_EQ(outcome.problem, "start failed with result -108");
    EXPECT_EQ(calls, (std::vector<int16_t>{1, 2, 3}));
}

// userCanceledErr (-128) also skips continue and finish, but ok() stays true and cancelled is set.
TEST_F(FilterHostTest, ACancelEndsTheRunWithoutFinishAndIsNoFailure) {
    script = [](int16_t selector, FilterRecord&, int16_t* result) {
        if (selector == filterSelectorStart) *result = userCanceledErr;
    };
    FilterHost host(Layer(2, 2), std::nullopt, {});
    const RunOutcome outcome = host.Run(ScriptedPluginMain);
    EXPECT_TRUE(outcome.ok()) << outcome.problem;
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.selector, filterSelectorStart);
    EXPECT_EQ(outcome.result, -128);
    EXPECT_EQ(calls, (std::vector<int16_t>{1, 2, 3}));
}

struct RequestCase {
    const char* name;
    std::function<void(FilterRecord&)> request;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// Each case starts from a request that is otherwise valid, breaks one field, and expects
// advanceState to refuse it.
class BadRequestTest : public FilterHostTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(BadRequestTest, AdvanceStateRefusesAndHandsOutNoBuffer) {
    OSErr answer = noErr;
    FilterRecord seen{};
    script = [&](int16_t selector, FilterRecord& r, int16_t*) {
        if (selector != filterSelectorStart) return;
        // The valid starting request: the whole filterRect, planes 0..3 and an input rate of 1.0
        // in 16.16 fixed point (0x10000).
        r.inRect = r.outRect = r.filterRect;
        r.inLoPlane = r.outLoPlane = 0;
        r.inHiPlane = r.outHiPlane = 3;
        r.inputRate = 0x10000;
        GetParam().request(r);
        answer = r.advanceState();
        seen = r;
        // Empties the rectangles after the refusal so the run can end instead of hitting the
        // never-emptied stop.
        r.inRect = r.outRect = r.maskRect = VRect{0, 0, 0, 0};
    };
    // A 4x3 selection, fully on, so that mask requests are served. "MaskPastBottom" asks for 4
    // rows of this 3-row image.
    GreyImage selection{4, 3, std::vector<uint8_t>(12, 255)};
    FilterHost host(Layer(4, 3), selection, {});
    host.Run(ScriptedPluginMain);
    // A refused request gets filterBadParameters and must leave all three buffer pointers null.
    EXPECT_EQ(answer, filterBadParameters);
    EXPECT_EQ(seen.inData, nullptr);
    EXPECT_EQ(seen.outData, nullptr);
    EXPECT_EQ(seen.maskData, nullptr);
}

// Layer and selection are 4x3 with planes 0..3. The cases are: right edge 5, top -1, mask bottom
// 4, high plane 4, negative low plane, low plane above high plane, and a rate of 0x8000 (one half)
// for input or mask.
INSTANTIATE_TEST_SUITE_P(Requests, BadRequestTest,
                         ::testing::Values(RequestCase{"InPastRight", [](FilterRecord& r) { r.inRect.right = 5; }},
                                           RequestCase{"OutAboveTop", [](FilterRecord& r) { r.outRect.top = -1; }},
                                           RequestCase{"MaskPastBottom",
                                                       [](FilterRecord& r) {
                                                           r.maskRect = VRect{0, 0, 4, 4};
                                                           r.maskRate = 0x10000;
                                                       }},
                                           RequestCase{"HiPlaneTooHigh", [](FilterRecord& r) { r.inHiPlane = 4; }},
                                           RequestCase{"NegativeLoPlane", [](FilterRecord& r) { r.outLoPlane = -1; }},
                                           RequestCase{"LoAboveHi",
                                                       [](FilterRecord& r) { r.inLoPlane = 3, r.inHiPlane = 2; }},
                                           RequestCase{"HalfRate", [](FilterRecord& r) { r.inputRate = 0x8000; }},
                                           RequestCase{"MaskHalfRate",
                                                       [](FilterRecord& r) {
                                                           r.maskRect = r.filterRect;
                                                           r.maskRate = 0x8000;
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns 2 and 3 of rows 1 and 2, planes 1..2 (green and blue). That is 2 bytes per column and 4
// bytes per row. Pixel (2, 1) gives {16, 3} and pixel (3, 2) gives {32, 5}.
TEST_F(FilterHostTest, HandsOutTheRequestedPlanesInterleaved) {
    std::vector<uint8_t> seen;
    FilterRecord record{};
    script = [&](int16_t selector, FilterRecord& r, int16_t*) {
        if (selector != filterSelectorStart) return;
        r.inRect = VRect{1, 2, 3, 4};  // x 2..3, y 1..2
        r.inLoPlane = 1;
        r.inHiPlane = 2;
        r.inputRate = 0x10000;
        ASSERT_EQ(r.advanceState(), noErr);
        record = r;
        const auto* bytes = static_cast<const uint8_t*>(r.inData);
        seen.assign(bytes, bytes + 2 * r.inRowBytes);
        r.inRect = VRect{0, 0, 0, 0};
    };
    FilterHost host(Layer(5, 4), std::nullopt, {});
    ASSERT_TRUE(host.Run(ScriptedPluginMain).ok());
    EXPECT_EQ(record.inColumnBytes, 2);
    EXPECT_EQ(record.inRowBytes, 4);
    // green = y * 16, blue = x + y
    EXPECT_EQ(seen, (std::vector<uint8_t>{16, 3, 16, 4, 32, 4, 32, 5}));
}

TEST_F(FilterHostTest, WritesTheOutputBackBlendedByTheSelectionOnce) {
    // A plug-in that empties its rectangles in start, and one that leaves them
    // for continue (as Glyphwright does on newer hosts): the host hands out the
    // written output again before continue, and it must not be blended twice.
    for (const bool emptiedInStart : {true, false}) {
        SCOPED_TRACE(emptiedInStart ? "emptied in start" : "emptied in continue");
        calls.clear();
        script = [emptiedInStart](int16_t selector, FilterRecord& r, int16_t*) {
            if (selector == filterSelectorContinue) r.inRect = r.outRect = r.maskRect = VRect{0, 0, 0, 0};
            if (selector != filterSelectorStart) return;
            r.inRect = r.outRect = r.filterRect;
            r.inLoPlane = r.outLoPlane = 0;
            r.inHiPlane = r.outHiPlane = 3;
            r.inputRate = r.maskRate = 0x10000;
            r.maskRect = r.filterRect;
            ASSERT_EQ(r.advanceState(), noErr);
            ASSERT_NE(r.maskData, nullptr);
            auto* out = static_cast<uint8_t*>(r.outData);
            for (int32_t i = 0; i < r.outRowBytes * (r.outRect.bottom - r.outRect.top); ++i) out[i] = 255;
            if (emptiedInStart) r.inRect = r.outRect = r.maskRect = VRect{0, 0, 0, 0};
        };
        // Row 0: unselected, fully selected, half selected; row 1 unselected.
        GreyImage selection{3, 2, {0, 255, 128, 0, 0, 0}};
        // Kept so that the output can be checked against the untouched input pixels.
        const RgbaImage layer = Layer(3, 2);
        FilterHost host(layer, selection, {});
        ASSERT_TRUE(host.Run(ScriptedPluginMain).ok());
        EXPECT_EQ(calls, (std::vector<int16_t>{1, 2, 3, 4, 5}));
        // filterRect shrinks to the selection's bounds. Only (1, 0) and (2, 0) are selected, so
        // left is 1, right is 3 and bottom is 1, with the far edges exclusive.
        EXPECT_EQ(host.record().filterRect.left, 1);
        EXPECT_EQ(host.record().filterRect.right, 3);
        EXPECT_EQ(host.record().filterRect.bottom, 1);
        const RgbaImage& out = host.output();
        // An unselected pixel keeps its original bytes.
        EXPECT_EQ(std::vector<uint8_t>(out.pixel(0, 0), out.pixel(0, 0) + 4),
                  std::vector<uint8_t>(layer.pixel(0, 0), layer.pixel(0, 0) + 4));
        // A fully selected pixel takes the plug-in's output as is.
        EXPECT_EQ(std::vector<uint8_t>(out.pixel(1, 0), out.pixel(1, 0) + 4),
                  (std::vector<uint8_t>{255, 255, 255, 255}));
        // (255 * 128 + 32 * 127 + 127) / 255 = 144 for red 32
        EXPECT_EQ(out.pixel(2, 0)[0], 144);
        // All of row 1 is unselected, so both pixels, 8 bytes, stay unchanged.
        EXPECT_EQ(std::vector<uint8_t>(out.pixel(0, 1), out.pixel(0, 1) + 8),
                  std::vector<uint8_t>(layer.pixel(0, 1), layer.pixel(0, 1) + 8));
    }
}

// An all-zero selection stops the run before any selector is sent, so calls stays empty.
TEST_F(FilterHostTest, AnEmptySelectionIsRefusedBeforeThePluginRuns) {
    FilterHost host(Layer(2, 2), GreyImage{2, 2, {0, 0, 0, 0}}, {});
    EXPECT_EQ(host.Run(ScriptedPluginMain).problem, "the selection is empty");
    EXPECT_TRUE(calls.empty());
}

// kShow must give playInfo 1 and kDontShow playInfo 0. kNoDescriptor must give no descriptor at
// all, recorded here as -1.
TEST_F(FilterHostTest, DescriptorParametersFollowTheDialogRequest) {
    for (const auto& [request, playInfo] : {std::pair{DialogRequest::kShow, 1}, std::pair{DialogRequest::kDontShow, 0},
                                            std::pair{DialogRequest::kNoDescriptor, -1}}) {
        int seen = -2;
        script = [&](int16_t, FilterRecord& r, int16_t*) {
            // Written on every call, so the value from the last selector is the one compared.
            seen = r.descriptorParameters != nullptr ? r.descriptorParameters->playInfo : -1;
        };
        HostSettings settings;
        settings.dialog = request;
        FilterHost host(Layer(1, 1), std::nullopt, settings);
        host.Run(ScriptedPluginMain);
        EXPECT_EQ(seen, playInfo);
    }
}

// The version packs as 0x00MMmmff, so 9.2.1 gives 0x00090201. Layer index 0 names the layer, while
// index 1, an unknown key or a foreign signature are undefined.
TEST_F(FilterHostTest, PropertySuiteAnswersVersionLayerAndName) {
    HostSettings settings;
    settings.version = HostVersion{9, 2, 1};
    settings.layerName = "artwork";
    FilterHost host(Layer(1, 1), std::nullopt, settings);
    intptr_t value = -1;
    Handle name = nullptr;
    EXPECT_EQ(host.GetProperty(kPhotoshopSignature, propVersion, 0, &value, nullptr), noErr);
    EXPECT_EQ(value, 0x00090201);
    EXPECT_EQ(host.GetProperty(kPhotoshopSignature, propTargetLayerIndex, 0, &value, nullptr), noErr);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(host.GetProperty(kPhotoshopSignature, propLayerName, 0, &value, &name), noErr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->bytes.begin(), name->bytes.end()), "artwork");
    EXPECT_EQ(host.GetProperty(kPhotoshopSignature, propLayerName, 1, &value, &name), errPlugInPropertyUndefined);
    EXPECT_EQ(host.GetProperty(kPhotoshopSignature, PI_FOUR_CHAR('x', 'x', 'x', 'x'), 0, &value, nullptr),
              errPlugInPropertyUndefined);
    EXPECT_EQ(host.GetProperty(PI_FOUR_CHAR('8', 'B', 'I', 'X'), propVersion, 0, &value, nullptr),
              errPlugInPropertyUndefined);
}

// Installs handles as the current set for Procs. A locked handle keeps its size, a disposed handle
// reports size 0 and will not lock, and a second dispose is ignored. A foreign record, a negative
// size or an oversized request gets nothing, and no handle is left live.
TEST(HostHandlesTest, StaleAndForeignHandlesAreIgnored) {
    HostHandles handles;
    HostHandles::ScopedCurrent current(&handles);
    HandleProcs* procs = HostHandles::Procs();
    Handle h = procs->newProc(3);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(procs->getSizeProc(h), 3);
    ASSERT_NE(procs->lockProc(h, false), nullptr);
    EXPECT_EQ(procs->setSizeProc(h, 10), filterBadParameters) << "a locked handle keeps its size";
    procs->unlockProc(h);
    EXPECT_EQ(procs->setSizeProc(h, 10), noErr);
    EXPECT_EQ(procs->getSizeProc(h), 10);
    procs->disposeProc(h);
    EXPECT_EQ(procs->getSizeProc(h), 0);
    EXPECT_EQ(procs->lockProc(h, false), nullptr);
    procs->disposeProc(h);  // twice: ignored
    PIHandleRecord foreign;
    EXPECT_EQ(procs->lockProc(&foreign, false), nullptr);
    EXPECT_EQ(procs->newProc(-1), nullptr);
    EXPECT_EQ(procs->newProc(HostHandles::kMaxHandleSize + 1), nullptr);
    EXPECT_EQ(handles.liveCount(), 0u);
}

}  // namespace
}  // namespace gw::host
