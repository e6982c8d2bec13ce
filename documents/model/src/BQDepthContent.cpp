/*
 * Ties one depth slot of a resource group to the engine and to the images shown for it. The slot's
 * state lives in the engine record that the parent BQResourceContent owns. Each getter asks the
 * engine through group() and _depth, and each setter wraps an engine call in change notices. A
 * change of validity, clone flag or pixels can move the effective pixels of other slots, so
 * effectivePixelsOfGroup snapshots are compared before and after, and the images of every slot
 * that changed are dropped. Images are rebuilt only through buildImagesWithThreshold or
 * buildPreviewImageWithThreshold, which map the slot's pixels to RGBA first.
 */
#include "glyphwright/documents/BQDepthContent.hpp"

#include <cmath>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/engine/IMColorTables.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"

using gw::documents::RGBAImage;
using gw::documents::RGBAImageRef;
using gw::platform::logFormat;
using gw::platform::Value;

namespace {

// Indexed by nothing: every key is notified in turn, since a change in one slot can change how the
// parent reports any of its four slots.
constexpr const char* kParentDepthKeys[] = {"depth32bit", "depth8bit", "depth4bit", "depth1bit"};
constexpr std::int32_t kSiblingDepths[] = {kIMDepth32Bit, kIMDepth8Bit, kIMDepth4Bit, kIMDepth1Bit};

// trunc(threshold * 255) in double precision, pinned to a byte.
std::uint8_t thresholdByte(float threshold) {
    // Example: 0.5 gives trunc(127.5) = 127; 1.2 gives 306, pinned to 255; a negative or NaN
    // threshold fails the test below and gives 0.
    const double scaled = std::trunc(static_cast<double>(threshold) * 255.0);
    if (!(scaled > 0.0)) return 0;
    if (scaled >= 255.0) return 255;
    return static_cast<std::uint8_t>(scaled);
}

// Image mode reuses the resource image itself, so no second image is built; an unknown mode gives
// no preview.
RGBAImageRef previewFor(std::int32_t mode, const std::uint8_t* pixels, gw::platform::Size size, std::int32_t rowBytes,
                        const RGBAImageRef& resourceImage) {
    switch (mode) {
        case kBQPreviewModeImage:
            return resourceImage;
        case kBQPreviewModeColor:
            return RGBAImage::initWithRGBX(pixels, size, rowBytes);
        case kBQPreviewModeAlpha:
            return RGBAImage::initWithXXXA(pixels, size, rowBytes);
        default:
            return nullptr;
    }
}

}  // namespace

BQDepthContent::BQDepthContent() = default;

BQDepthContent::~BQDepthContent() = default;

// With no parent every engine call below receives a null group.
IMResourceGroup* BQDepthContent::group() const { return _parent ? _parent->groupId() : nullptr; }

std::int32_t BQDepthContent::resourceIsValid() const { return IMResourceIsValid(group(), _depth) ? 1 : 0; }

std::int32_t BQDepthContent::resourceIsClone() const {
    // The clone flag is reported only while some deeper slot is valid, so a stale flag reads as 0.
    return isCloneable() && IMResourceIsClone(group(), _depth) ? 1 : 0;
}

bool BQDepthContent::isCloneable() const {
    // Scans the depth indices above this one up to the 32-bit index; the 32-bit slot gets an empty
    // loop and is never cloneable, and the max keeps a negative depth from starting below 0.
    for (std::int32_t deeper = std::max(_depth + 1, 0); deeper <= kIMDepth32Bit; ++deeper)
        if (IMResourceIsValid(group(), deeper)) return true;
    return false;
}

std::int32_t BQDepthContent::resourceOffsetX() const { return IMResourceOffsetX(group(), _depth); }

std::int32_t BQDepthContent::resourceOffsetY() const { return IMResourceOffsetY(group(), _depth); }

std::int32_t BQDepthContent::resourceOrder() const {
    // 0 for an invalid slot, 1 for a valid slot with no image yet, 2 once an image is built.
    if (!resourceIsValid()) return 0;
    return _resourceImage ? 2 : 1;
}

const char* BQDepthContent::resourceDepthName() const {
    switch (_depth) {
        case kIMDepth1Bit:
            return "1-bit";
        case kIMDepth4Bit:
            return "4-bit";
        case kIMDepth8Bit:
            return "8-bit";
        case kIMDepth32Bit:
            return "32-bit";
        default:
            return nullptr;
    }
}

const char* BQDepthContent::keyForDepth() const {
    switch (_depth) {
        case kIMDepth1Bit:
            return "depth1bit";
        case kIMDepth4Bit:
            return "depth4bit";
        case kIMDepth8Bit:
            return "depth8bit";
        default:
            // Any depth outside the three lower ones maps to the 32-bit key.
            return "depth32bit";
    }
}

void BQDepthContent::setResourceImage(RGBAImageRef image) {
    willChangeValueForKey("resourceImage");
    // The notices are sent even when the same image is set again.
    if (image != _resourceImage) _resourceImage = std::move(image);
    didChangeValueForKey("resourceImage");
}

void BQDepthContent::setPreviewImage(RGBAImageRef image) {
    willChangeValueForKey("previewImage");
    if (image != _previewImage) _previewImage = std::move(image);
    didChangeValueForKey("previewImage");
}

void BQDepthContent::setParent(BQResourceContent* parent) {
    willChangeValueForKey("parent");
    _parent = parent;
    didChangeValueForKey("parent");
}

void BQDepthContent::setResourceDepth(std::int32_t depth) {
    willChangeValueForKey("resourceDepth");
    _depth = depth;
    didChangeValueForKey("resourceDepth");
}

void BQDepthContent::dropImages() {
    // Each check avoids sending notices when there is nothing to clear.
    if (_resourceImage) setResourceImage(nullptr);
    if (_previewImage) setPreviewImage(nullptr);
}

bool BQDepthContent::hasEffectivePixels() const { return IMResourcePixels(group(), _depth) != nullptr; }

void BQDepthContent::sendParentDepthNotices(bool will) {
    if (!_parent) return;
    for (const char* key : kParentDepthKeys) {
        if (will) _parent->willChangeValueForKey(key);
        else _parent->didChangeValueForKey(key);
    }
}

// Without a parent only this slot is told; with one, every depth content of the group is told,
// this one included.
void BQDepthContent::sendSiblingNotices(std::string_view key, bool will) {
    if (!_parent) {
        if (will) willChangeValueForKey(key);
        else didChangeValueForKey(key);
        return;
    }
    for (std::int32_t depth : kSiblingDepths) {
        if (auto sibling = _parent->contentForDepth(depth)) {
            if (will) sibling->willChangeValueForKey(key);
            else sibling->didChangeValueForKey(key);
        }
    }
}

BQDepthContent::PixelSnapshot BQDepthContent::effectivePixelsOfGroup() const {
    PixelSnapshot pixels{};
    for (std::int32_t depth = 0; depth < kIMNumDepths; ++depth) pixels[depth] = IMResourcePixels(group(), depth);
    return pixels;
}

// A slot whose pixels went away with a change of validity or clone flag must
// not keep showing images built from them.
void BQDepthContent::dropImagesOfChangedSlots(const PixelSnapshot& before) {
    const auto after = effectivePixelsOfGroup();
    for (std::int32_t depth = 0; depth < kIMNumDepths; ++depth) {
        // Only slots whose effective pixel pointer moved lose their images; unchanged slots keep
        // theirs.
        if (before[depth] == after[depth] || !_parent) continue;
        if (auto sibling = _parent->contentForDepth(depth)) sibling->dropImages();
    }
}

void BQDepthContent::setResourceIsValid(bool flag) {
    willChangeValueForKey("resourceIsValid");
    // The parent's depth keys are announced before the engine changes, so observers see the before
    // and after of every slot.
    sendParentDepthNotices(true);
    const auto before = effectivePixelsOfGroup();
    if (flag) {
        // A re-added slot is placed at the offset remembered when it was last removed.
        const std::int32_t error = IMAddResource(group(), _depth, 1, _lastOffsetX, _lastOffsetY, kIMColorTypeMac);
        if (error != 0) logFormat("BQDepthContent: setResourceIsValid: IMAddResource error = %d", error);
    } else {
        // The offsets are saved before removal, because they cannot be read from the engine
        // afterwards.
        _lastOffsetX = resourceOffsetX();
        _lastOffsetY = resourceOffsetY();
        const std::int32_t error = IMRemoveResource(group(), _depth);
        if (error != 0) logFormat("BQDepthContent: setResourceIsValid: IMRemoveResource error = %d", error);
        dropImages();
    }
    dropImagesOfChangedSlots(before);
    sendParentDepthNotices(false);
    didChangeValueForKey("resourceIsValid");
}

void BQDepthContent::setResourceIsClone(bool flag) {
    willChangeValueForKey("resourceIsClone");
    sendParentDepthNotices(true);
    const auto before = effectivePixelsOfGroup();
    // Turning the clone flag on or off swaps the slot's effective pixels, so the comparison below
    // drops the images that showed the old ones.
    IMSetResourceIsClone(group(), _depth, flag ? 1 : 0);
    dropImagesOfChangedSlots(before);
    sendParentDepthNotices(false);
    didChangeValueForKey("resourceIsClone");
}

// Both coordinates are set together; the other one is read back from the engine so it stays
// unchanged.
void BQDepthContent::setResourceOffset(std::string_view key, std::int32_t x, std::int32_t y) {
    sendSiblingNotices(key, true);
    IMSetResourceOffset(group(), _depth, x, y);
    sendSiblingNotices(key, false);
}

void BQDepthContent::setResourceOffsetX(std::int32_t value) {
    setResourceOffset("resourceOffsetX", value, resourceOffsetY());
}

void BQDepthContent::setResourceOffsetY(std::int32_t value) {
    setResourceOffset("resourceOffsetY", resourceOffsetX(), value);
}

std::string BQDepthContent::description() const {
    return gw::platform::formatString("<BQDepthContent: 0x%x depth = %d>", static_cast<const void*>(this), _depth);
}

bool BQDepthContent::commitEditing() {
    gw::platform::logLine("BQDepthContent: commitEditing: called");
    return true;
}

void BQDepthContent::discardEditing() { gw::platform::logLine("BQDepthContent: discardEditing: called"); }

gw::platform::Rect BQDepthContent::resourceRect() const {
    // An invalid slot gives an empty rectangle; a valid one sits at its offset with the group's
    // full width and height.
    if (!resourceIsValid()) return {};
    return gw::platform::makeRect(static_cast<float>(resourceOffsetX()), static_cast<float>(resourceOffsetY()),
                                  static_cast<float>(IMResourceGroupWidth(group())),
                                  static_cast<float>(IMResourceGroupHeight(group())));
}

void BQDepthContent::clearResource() {
    // The clones of this slot lose their pixels with it, so their images go too.
    const auto before = effectivePixelsOfGroup();
    IMClearResource(group(), _depth);
    dropImages();
    dropImagesOfChangedSlots(before);
}

bool BQDepthContent::hasPixels() const { return IMResourceHasPixels(group(), _depth) != 0; }

bool BQDepthContent::hasWritableImage() const {
    // A clone has the pixels of the deeper slot it clones.
    return _resourceImage && IMResourceIsValid(group(), _depth) && IMResourcePixels(group(), _depth) != nullptr;
}

void BQDepthContent::loadResourceFromRGBA(const std::uint8_t* rgba, std::int32_t width, std::int32_t height,
                                          gw::platform::Point origin, std::int32_t rowBytes) {
    // A clone shows the deeper slot's pixels, so loading into it is skipped.
    if (IMResourceIsClone(group(), _depth)) return;
    const std::int32_t error = IMSetResourcePixels(group(), _depth, rgba, gw::platform::truncateToInt32(origin.x),
                                                   gw::platform::truncateToInt32(origin.y), width, height, rowBytes);
    if (error == 0) return;
    // The two expected errors are not logged; only other codes are.
    if (error != kIMErrNoPixels && error != kIMErrOutOfBounds)
        logFormat(
            "BQDepthContent: loadResourceFromRGBA: IMSetResourcePixels error = %d for groupId = 0x%08x, depth = %d",
            error, static_cast<const void*>(group()), _depth);
    // The slot has lost its pixels: its old images would be stale.
    if (error == kIMErrNoPixels) dropImages();
    else clearResource();
}

void BQDepthContent::setRenderMode(std::int32_t renderMode, std::int32_t colorTable) {
    // The 32-bit slot keeps its colour type whatever the mode.
    if (_depth == kIMDepth32Bit) return;
    std::int32_t colorType = kIMColorTypeMac;
    if (renderMode != 0) {
        // With a render mode set, the 8-bit slot follows the table choice: 0 gives adaptive, 2
        // gives Mac and any other value gives Windows. The lower depths always get Windows.
        if (_depth == kIMDepth8Bit)
            colorType = colorTable == 0   ? kIMColorTypeAdaptive
                        : colorTable == 2 ? kIMColorTypeMac
                                          : kIMColorTypeWindows;
        else colorType = kIMColorTypeWindows;
    }
    std::int32_t error = IMSetResourceColorType(group(), _depth, colorType);
    if (error != 0) {
        logFormat("BQDepthContent: setRenderMode: IMSetResourceColorType error = %d for groupId = 0x%08x, depth = %d",
                  error, static_cast<const void*>(group()), _depth);
        // On either failure the slot is cleared, which also drops its images and those of its
        // clones.
        clearResource();
        return;
    }
    // A slot without pixels only records the new colour type; there is nothing to remap.
    if (!hasEffectivePixels()) return;
    error = IMMapColors(group(), _depth, nullptr);
    if (error != 0) {
        logFormat("BQDepthContent: setRenderMode: IMMapColors error = %d for groupId = 0x%08x, depth = %d", error,
                  static_cast<const void*>(group()), _depth);
        clearResource();
    }
}

bool BQDepthContent::mappedPixels(float threshold, const char* operation, std::unique_ptr<std::uint8_t[]>& buffer,
                                  const std::uint8_t*& pixels) {
    // The 32-bit pixels are handed out as the engine's own, with no copy; the buffer stays empty.
    if (_depth == kIMDepth32Bit) {
        pixels = IMResourcePixels(group(), _depth);
        return pixels != nullptr;
    }
    // IMMapPixels writes every byte of the buffer.
    const std::int32_t size = IMResourceGroupPixelsSize(group());
    // A size of 0 or less leaves the buffer null, and mapPixelsInto then fails and clears the
    // slot.
    if (size > 0) buffer = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
    if (!mapPixelsInto(threshold, operation, buffer.get())) return false;
    // The pointer is into the caller's buffer, so the buffer must outlive every use of the
    // pointer.
    pixels = buffer.get();
    return true;
}

bool BQDepthContent::mapPixelsInto(float threshold, const char* operation, std::uint8_t* buffer) {
    const std::int32_t size = IMResourceGroupPixelsSize(group());
    // A missing buffer or an empty group is reported as an invalid group without calling the
    // engine.
    const std::int32_t error =
        size > 0 && buffer ? IMMapPixels(group(), _depth, buffer, thresholdByte(threshold)) : kIMErrInvalidGroup;
    if (error != 0) {
        logFormat(
            "BQDepthContent: %@: IMMapPixels error = %d for groupId = 0x%08x, width = %d, height = %d, depth = %d",
            operation, error, static_cast<const void*>(group()), IMResourceGroupWidth(group()),
            IMResourceGroupHeight(group()), _depth);
        // The engine slot is cleared directly here; the images built earlier are left as they are.
        IMClearResource(group(), _depth);
        return false;
    }
    return true;
}

void BQDepthContent::buildImagesWithThreshold(float threshold, std::int32_t previewMode) {
    if (!hasEffectivePixels()) return;
    const gw::platform::Size size{static_cast<float>(IMResourceGroupWidth(group())),
                                  static_cast<float>(IMResourceGroupHeight(group()))};
    const std::int32_t rowBytes = IMResourceGroupPixelsRowBytes(group());
    // The 32-bit slot already has RGBA pixels and goes through the copying path below.
    if (_depth != kIMDepth32Bit && previewMode == kBQPreviewModeImage) {
        // The one image is mapped into straight: no buffer of the group's size besides it.
        bool filled = false;
        bool mapped = false;
        RGBAImageRef image = RGBAImage::initWithRGBAWrittenBy(size, rowBytes, [&](std::uint8_t* pixels) {
            filled = true;
            return mapped = mapPixelsInto(threshold, "buildImagesWithThreshold", pixels);
        });
        // filled stays false only when the image was refused before `fill` ran; the code then
        // falls through to the buffered path. A failed mapping keeps the old images.
        if (filled) {
            if (!mapped) return;
            setResourceImage(image);
            // In image mode the resource and the preview are one and the same image.
            setPreviewImage(std::move(image));
            return;
        }
    }
    std::unique_ptr<std::uint8_t[]> buffer;
    const std::uint8_t* pixels = nullptr;
    // On failure the old images stay in place.
    if (!mappedPixels(threshold, "buildImagesWithThreshold", buffer, pixels)) return;
    RGBAImageRef resource = RGBAImage::initWithRGBA(pixels, size, rowBytes);
    RGBAImageRef preview = previewFor(previewMode, pixels, size, rowBytes, resource);
    setResourceImage(std::move(resource));
    setPreviewImage(std::move(preview));
}

void BQDepthContent::buildPreviewImageWithThreshold(float threshold, std::int32_t previewMode) {
    if (!hasEffectivePixels()) return;
    std::unique_ptr<std::uint8_t[]> buffer;
    const std::uint8_t* pixels = nullptr;
    // Image mode reuses the resource image, which must already be built; the threshold then has no
    // effect.
    if (previewMode == kBQPreviewModeImage) {
        setPreviewImage(_resourceImage);
        return;
    }
    if (!mappedPixels(threshold, "buildPreviewImageWithThreshold", buffer, pixels)) return;
    const gw::platform::Size size{static_cast<float>(IMResourceGroupWidth(group())),
                                  static_cast<float>(IMResourceGroupHeight(group()))};
    setPreviewImage(previewFor(previewMode, pixels, size, IMResourceGroupPixelsRowBytes(group()), nullptr));
}

Value BQDepthContent::valueForKey(std::string_view key) {
    if (key == "resourceIsValid") return resourceIsValid();
    if (key == "resourceIsClone") return resourceIsClone();
    if (key == "resourceIsCloneable") return resourceIsCloneable();
    if (key == "resourceOffsetX") return resourceOffsetX();
    if (key == "resourceOffsetY") return resourceOffsetY();
    if (key == "resourceOrder") return resourceOrder();
    if (key == "resourceDepthName") {
        const char* name = resourceDepthName();
        return name ? Value(name) : Value();
    }
    if (key == "resourceImage") return gw::platform::ObjectRef(_resourceImage);
    if (key == "previewImage") return gw::platform::ObjectRef(_previewImage);
    // The parent is not owned here; the lock yields null when the parent is not held by a
    // shared_ptr.
    if (key == "parent") return _parent ? Value(_parent->weak_from_this().lock()) : Value();
    if (key == "resourceDepth") return _depth;
    return Object::valueForKey(key);
}

void BQDepthContent::setValueForKey(const Value& value, std::string_view key) {
    // A value that is not an RGBAImage gives null and so clears the image.
    const auto image = [&] { return std::dynamic_pointer_cast<RGBAImage>(value.toObject()); };
    if (key == "resourceIsValid") return setResourceIsValid(value.toBool());
    if (key == "resourceIsClone") return setResourceIsClone(value.toBool());
    if (key == "resourceOffsetX") return setResourceOffsetX(value.toInt32());
    if (key == "resourceOffsetY") return setResourceOffsetY(value.toInt32());
    if (key == "resourceImage") return setResourceImage(image());
    if (key == "previewImage") return setPreviewImage(image());
    if (key == "parent") return setParent(dynamic_cast<BQResourceContent*>(value.toObject().get()));
    // Keys such as resourceIsCloneable, resourceOrder and resourceDepthName are read only and fall
    // through to the base class.
    if (key == "resourceDepth") return setResourceDepth(value.toInt32());
    Object::setValueForKey(value, key);
}

Value BQDepthContent::valueForUndefinedKey(std::string_view key) {
    logFormat("BQDepthContent: valueForUndefinedKey: key = %@", key);
    return {};
}
