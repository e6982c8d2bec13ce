// LoadLayerImage, the target layer's name, the records handed to ShowDialog
// and GetImage, and the checks that keep bad buffers from the editor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "fake_host.hpp"
#include "glyphwright/filter/plugin_entry.h"
#include "glyphwright/filter/plugin_state.hpp"
#include "glyphwright/platform/host_api/system_services.hpp"

namespace gw::filter::testing {
namespace {

using gw::platform::host_api::RecordedAlert;
using gw::platform::host_api::SystemEventRecorder;

using HandoverTest = PluginTest;

// One target-layer setup for the property suite, with the name and index the editor must receive
// from it.
struct NameCase {
    const char* name;
    std::optional<int32_t> targetLayer;
    std::optional<std::string> layerName;
    std::string expectedName;
    int32_t expectedIndex;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class LayerNameTest : public HandoverTest, public ::testing::WithParamInterface<NameCase> {};

// Each case runs start once and checks the layer record the dialog received.
TEST_P(LayerNameTest, IsCopiedBoundedAndTheHandleDisposed) {
    const NameCase& c = GetParam();
    FakeHostConfig config;
    config.targetLayer = c.targetLayer;
    config.layerName = c.layerName;
    FakeHost host(config);
    SystemEventRecorder events;
    host.Call(filterSelectorStart);
    ASSERT_EQ(log_->showDialogCalls, 1) << "the editor runs whatever the name";
    EXPECT_EQ(std::string(log_->dialogLayer.name), c.expectedName);
    EXPECT_EQ(log_->dialogLayer.layerIndex, c.expectedIndex);
    EXPECT_EQ(host.handles.liveCount(), 0u) << "every handle the host gave is disposed of";
}

// A name is cut at 255 bytes and at the first NUL: 300 bytes give 255, and "ab\0cd" gives "ab".
// With no target layer the index is 0. A missing or zero-length name gives an empty string, while
// the index still passes through.
INSTANTIATE_TEST_SUITE_P(Names, LayerNameTest,
                         ::testing::Values(NameCase{"Plain", 3, "Icons", "Icons", 3},
                                           NameCase{"Long300Bytes", 0, std::string(300, 'n'), std::string(255, 'n'), 0},
                                           NameCase{"Exactly255", 1, std::string(255, 'e'), std::string(255, 'e'), 1},
                                           NameCase{"StopsAtNul", 1, std::string("ab\0cd", 5), "ab", 1},
                                           NameCase{"NoTargetLayerNorName", std::nullopt, std::nullopt, "", 0},
                                           NameCase{"IndexButNoName", 4, std::nullopt, "", 4},
                                           NameCase{"SizeZeroHandle", 1, std::string(), "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the property suite neither index nor name can be asked for, yet the dialog still runs.
TEST_F(HandoverTest, NoPropertySuiteGivesAnEmptyName) {
    FakeHostConfig config;
    config.propertySuite = false;
    config.playInfo = plugInDialogDisplay;
    FakeHost host(config);
    host.Call(filterSelectorStart);
    ASSERT_EQ(log_->showDialogCalls, 1);
    EXPECT_STREQ(log_->dialogLayer.name, "");
    EXPECT_EQ(log_->dialogLayer.layerIndex, 0);
}

class LoadLayerImageTest : public HandoverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadLayerImageTest, RequestsFourPlanesOfTheFilterRectangle) {
    const bool haveMask = GetParam();
    FakeHostConfig config;
    config.haveMask = haveMask;
    FakeHost host(config);
    host.Call(filterSelectorParameters);  // makes it the plug-in's record
    FilterRecord& r = host.record;
    // Every field the routine should set is first filled with a leftover value, so each check
    // below can tell a write from a survivor.
    r.inRect = r.outRect = VRect{9, 9, 9, 9};
    r.maskRect = VRect{7, 7, 7, 7};
    r.inLoPlane = r.inHiPlane = r.outLoPlane = r.outHiPlane = 9;
    r.inputRate = r.maskRate = 5;
    r.inputPadding = r.outputPadding = r.maskPadding = 5;
    // The host's failure must come back unchanged, and the request fields checked below are still
    // expected to be set.
    host.advanceStateResult = -42;
    EXPECT_EQ(host.With([] { return LoadLayerImage(); }), -42) << "the host's result is handed back";
    EXPECT_EQ(host.advanceStateCalls, 1);
    const VRect f = config.filterRect;
    for (const VRect& rect : {r.inRect, r.outRect}) {
        EXPECT_EQ(std::memcmp(&rect, &f, sizeof f), 0);
    }
    // Planes 0 to 3 request all four channels. 0x10000 is 1.0 in 16.16 fixed point.
    EXPECT_EQ(r.inLoPlane, 0);
    EXPECT_EQ(r.outLoPlane, 0);
    EXPECT_EQ(r.inHiPlane, 3);
    EXPECT_EQ(r.outHiPlane, 3);
    EXPECT_EQ(r.inputRate, 0x10000);
    EXPECT_EQ(r.inputPadding, -1);
    EXPECT_EQ(r.outputPadding, -1);
    // The mask is requested only when the host reports one. Otherwise the values set above must
    // survive.
    if (haveMask) {
        EXPECT_EQ(std::memcmp(&r.maskRect, &f, sizeof f), 0);
        EXPECT_EQ(r.maskRate, 0x10000);
        EXPECT_EQ(r.maskPadding, 0);
    } else {
        EXPECT_EQ(r.maskRect.top, 7) << "mask fields stay as the host set them";
        EXPECT_EQ(r.maskRate, 5);
        EXPECT_EQ(r.maskPadding, 5);
    }
}

// Names the two instances after the mask flag.
INSTANTIATE_TEST_SUITE_P(Mask, LoadLayerImageTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithMask" : "WithoutMask"; });

// imageSize is given v then h, so 40 by 30 is an image 30 wide and 40 high. filterRect {10, 3, 14,
// 9} is top, left, bottom, right: left 3, top 10, width 6, height 4.
TEST_F(HandoverTest, RecordsDescribeTheHostsBuffers) {
    FakeHostConfig config;
    config.version = 0x00080102;
    config.targetLayer = 5;
    config.layerName = "Artwork";
    config.imageSize = VPoint{40, 30};  // v, h
    config.filterRect = VRect{10, 3, 14, 9};
    config.outColumnBytes = 5;
    FakeHost host(config);
    host.Call(filterSelectorStart);
    ASSERT_EQ(log_->showDialogCalls, 1);
    ASSERT_EQ(log_->getImageCalls, 1);

    // The version answer 0x00080102 must reach both editor calls as 8.1.2.
    const HostVersion expectedVersion{8, 1, 2};
    for (const HostVersion& v : {log_->dialogVersion, log_->imageVersion}) {
        EXPECT_EQ(std::memcmp(&v, &expectedVersion, sizeof v), 0);
    }
    // The dialog is given the input buffer: 4-byte columns and rows of 6 x 4 + 8 = 32 bytes, the
    // host's padding included.
    const LayerRecord& d = log_->dialogLayer;
    EXPECT_STREQ(d.name, "Artwork");
    EXPECT_EQ(d.layerIndex, 5);
    EXPECT_EQ(d.imageWidth, 30);
    EXPECT_EQ(d.imageHeight, 40);
    EXPECT_EQ(d.bitsPerSample, 8);
    EXPECT_EQ(d.columnBytes, 4);
    EXPECT_EQ(d.rowBytes, 6 * 4 + FakeHost::kInRowPadding);
    EXPECT_EQ(d.left, 3);
    EXPECT_EQ(d.top, 10);
    EXPECT_EQ(d.width, 6);
    EXPECT_EQ(d.height, 4);
    EXPECT_NE(log_->dialogOutput, nullptr);

    // Unlike the dialog's record, the image record names the layer Unknown with index 0. It
    // describes the output buffer: the host's 5-byte columns and 6 x 5 = 30-byte rows.
    const LayerRecord& i = log_->imageLayer;
    EXPECT_STREQ(i.name, "Unknown");
    EXPECT_EQ(i.layerIndex, 0);
    EXPECT_EQ(i.imageWidth, 30);
    EXPECT_EQ(i.imageHeight, 40);
    EXPECT_EQ(i.bitsPerSample, 8);
    EXPECT_EQ(i.columnBytes, 5);
    EXPECT_EQ(i.rowBytes, 6 * 5);
    EXPECT_EQ(i.left, 3);
    EXPECT_EQ(i.top, 10);
    EXPECT_EQ(i.width, 6);
    EXPECT_EQ(i.height, 4);
    // The editor writes into the host's own buffer, not into a copy.
    EXPECT_EQ(log_->imageOutput, host.output.data());

    // The editor's known change arrived in place; the fifth byte of every pixel is the host's.
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            // Pixel (x, y) of the rectangle starts at y * 30 + x * 5, and its input pixel is
            // shifted by left 3 and top 10. The first three channels come back inverted and alpha
            // is kept.
            const uint8_t* p = &host.output[static_cast<std::size_t>(y * 30 + x * 5)];
            const auto in = FakeHost::InputPixel(3 + x, 10 + y);
            EXPECT_EQ(p[0], 255 - in[0]);
            EXPECT_EQ(p[1], 255 - in[1]);
            EXPECT_EQ(p[2], 255 - in[2]);
            EXPECT_EQ(p[3], in[3]);
            EXPECT_EQ(p[4], FakeHost::kUntouchedOutput);
        }
    }
}

// Buffers the host spoiled stop the run with an alert; buffers that just fit reach the editor.
struct BufferCase {
    const char* name;
    // Changes the record after advanceState has filled it.
    std::function<void(FilterRecord&)> spoil;
    // When true, only the second advanceState call, the one for the image fetch, is spoiled.
    bool spoilsOnlyTheImageFetch;
    // Whether the spoiled record is still one the editor can be given.
    bool usable = false;
};

void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.name; }

// Each case starts a run with the default host and one spoiled buffer.
class HostBufferTest : public HandoverTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(HostBufferTest, ReachTheEditorOnlyWhenUsable) {
    const BufferCase& c = GetParam();
    FakeHost host;
    // Counts advanceState calls; only cases that spoil the image fetch use the count.
    int advanceCalls = 0;
    host.afterAdvanceState = [&](FilterRecord& r) {
        // The first call feeds the dialog; spoil only the image fetch when asked.
        if (!c.spoilsOnlyTheImageFetch || ++advanceCalls == 2) c.spoil(r);
    };
    SystemEventRecorder events;
    // A layer the editor cannot be given fails the run: the host must not take it for a pass.
    EXPECT_EQ(host.Call(filterSelectorStart), c.usable ? 0 : -30100);
    if (c.usable) {
        EXPECT_TRUE(events.alerts.empty());
        EXPECT_EQ(log_->showDialogCalls, 1);
        EXPECT_EQ(log_->getImageCalls, 1);
        return;
    }
    // Every rejected buffer produces this one alert and nothing else.
    const RecordedAlert expected{"Cannot read layer",
                                 "The application did not provide the pixels of the layer in a form Glyphwright can "
                                 "use."};
    EXPECT_EQ(events.alerts, std::vector<RecordedAlert>{expected});
    // When only the image fetch is spoiled, the dialog has already run once; otherwise the editor
    // is never reached.
    EXPECT_EQ(log_->showDialogCalls, c.spoilsOnlyTheImageFetch ? 1 : 0);
    EXPECT_EQ(log_->getImageCalls, 0);
}

// The fake host's filter rectangle is 4 pixels wide, its output columns 5 bytes.
INSTANTIATE_TEST_SUITE_P(
    Buffers, HostBufferTest,
    ::testing::Values(
        BufferCase{"NullInData", [](FilterRecord& r) { r.inData = nullptr; }, false},
        BufferCase{"NullOutData", [](FilterRecord& r) { r.outData = nullptr; }, false},
        BufferCase{"NullOutDataForImage", [](FilterRecord& r) { r.outData = nullptr; }, true},
        BufferCase{"FilterRectPastRightEdge", [](FilterRecord& r) { r.filterRect.right = r.imageSize.h + 1; }, false},
        BufferCase{"FilterRectNegative", [](FilterRecord& r) { r.filterRect.top = -1; }, false},
        BufferCase{"FilterRectEmpty", [](FilterRecord& r) { r.filterRect.right = r.filterRect.left; }, false},
        BufferCase{"InRectChangedByHost", [](FilterRecord& r) { r.inRect.bottom += 1; }, false},
        BufferCase{"InRowsTooShort", [](FilterRecord& r) { r.inRowBytes = 4; }, false},
        BufferCase{"OutColumnsTooNarrow", [](FilterRecord& r) { r.outColumnBytes = 3; }, true},
        BufferCase{"OutRowsTooShort", [](FilterRecord& r) { r.outRowBytes -= 2; }, true},
        // The last pixel's 4 bytes end exactly at the end of the row: 3 x 5 + 4 and 4 x 4.
        BufferCase{"OutRowsExactlyHoldTheLastPixel", [](FilterRecord& r) { r.outRowBytes = 19; }, false, true},
        BufferCase{"InRowsExactlyHoldTheLastPixel", [](FilterRecord& r) { r.inRowBytes = 16; }, false, true},
        BufferCase{"InRowsOneByteShort", [](FilterRecord& r) { r.inRowBytes = 15; }, false},
        BufferCase{"HugeRectangle",
                   [](FilterRecord& r) {
                       // A rectangle INT32_MAX wide needs 2147483647 x 4 bytes per input row, far
                       // beyond 32 bits; the run must be refused.
                       r.imageSize = VPoint{INT32_MAX, INT32_MAX};
                       r.filterRect = r.inRect = r.outRect = VRect{0, 0, INT32_MAX, INT32_MAX};
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw::filter::testing
