#pragma once
// Model object of one depth slot of a BQResourceContent: turns the slot on
// and off, marks it as a clone, moves its offsets, captures its window of the
// layer, chooses its colour table and builds its resource and preview images.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "glyphwright/platform/geometry.hpp"
#include "glyphwright/platform/object.hpp"

class BQResourceContent;

// Preview modes: the resource image itself, its colour alone, its alpha alone.
enum BQPreviewMode : std::int32_t {
    kBQPreviewModeImage = 0,
    kBQPreviewModeColor = 1,
    kBQPreviewModeAlpha = 2,
};

class BQDepthContent : public gw::platform::Object {
public:
    BQDepthContent();  // no parent, depth 0, remembered offsets 0, no images
    ~BQDepthContent() override;

    // Keys "resourceIsValid", "resourceIsClone", "resourceIsCloneable",
    // "resourceOffsetX", "resourceOffsetY", "resourceOrder", "resourceDepthName",
    // "resourceImage", "previewImage", "parent", "resourceDepth".
    std::int32_t resourceIsValid() const;
    void setResourceIsValid(bool flag);
    std::int32_t resourceIsClone() const;
    void setResourceIsClone(bool flag);
    bool resourceIsCloneable() const { return isCloneable(); }
    std::int32_t resourceOffsetX() const;
    void setResourceOffsetX(std::int32_t value);
    std::int32_t resourceOffsetY() const;
    void setResourceOffsetY(std::int32_t value);
    std::int32_t resourceOrder() const;
    // "1-bit", "4-bit", "8-bit", "32-bit" for depths 0 to 3; null otherwise.
    const char* resourceDepthName() const;
    gw::documents::RGBAImageRef resourceImage() const { return _resourceImage; }
    void setResourceImage(gw::documents::RGBAImageRef image);
    gw::documents::RGBAImageRef previewImage() const { return _previewImage; }
    void setPreviewImage(gw::documents::RGBAImageRef image);
    BQResourceContent* parent() const { return _parent; }
    void setParent(BQResourceContent* parent);  // not retained
    std::int32_t resourceDepth() const { return _depth; }
    void setResourceDepth(std::int32_t depth);

    // "depth1bit", "depth4bit", "depth8bit", or "depth32bit" for any other depth.
    const char* keyForDepth() const;
    std::string description() const;
    bool commitEditing();
    void discardEditing();

    gw::platform::Rect resourceRect() const;
    void clearResource();
    bool hasPixels() const;
    // What every writer takes: an image built from pixels the slot still has
    // while it is on. A slot whose capture failed keeps no pixels.
    bool hasWritableImage() const;
    bool isCloneable() const;

    void loadResourceFromRGBA(const std::uint8_t* rgba, std::int32_t width, std::int32_t height,
                              gw::platform::Point origin, std::int32_t rowBytes);
    void setRenderMode(std::int32_t renderMode, std::int32_t colorTable);
    void buildImagesWithThreshold(float threshold, std::int32_t previewMode);
    void buildPreviewImageWithThreshold(float threshold, std::int32_t previewMode);

    gw::platform::Value valueForKey(std::string_view key) override;
    void setValueForKey(const gw::platform::Value& value, std::string_view key) override;
    gw::platform::Value valueForUndefinedKey(std::string_view key) override;

private:
    using PixelSnapshot = std::array<const std::uint8_t*, kIMNumDepths>;

    IMResourceGroup* group() const;
    PixelSnapshot effectivePixelsOfGroup() const;
    void dropImagesOfChangedSlots(const PixelSnapshot& before);
    bool hasEffectivePixels() const;
    void dropImages();
    void sendParentDepthNotices(bool will);
    void sendSiblingNotices(std::string_view key, bool will);
    void setResourceOffset(std::string_view key, std::int32_t x, std::int32_t y);
    // Mapped or plain effective pixels, or empty after a logged failure.
    bool mappedPixels(float threshold, const char* operation, std::unique_ptr<std::uint8_t[]>& buffer,
                      const std::uint8_t*& pixels);
    // Maps the slot's pixels into `buffer` (IMResourceGroupPixelsSize bytes);
    // false after a logged failure, which clears the slot.
    bool mapPixelsInto(float threshold, const char* operation, std::uint8_t* buffer);

    BQResourceContent* _parent = nullptr;
    std::int32_t _depth = 0;
    std::int32_t _lastOffsetX = 0;
    std::int32_t _lastOffsetY = 0;
    gw::documents::RGBAImageRef _resourceImage;
    gw::documents::RGBAImageRef _previewImage;
};
