#pragma once
// Model object of one icon resource group: wraps and owns an engine record
// and the four depth contents of its slots, and presents the group's size,
// state and name as key-value properties.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/documents/BQDepthContent.hpp"
#include "glyphwright/engine/IMTypes.h"
#include "glyphwright/platform/object.hpp"

class BQResourceContent : public gw::platform::Object {
public:
    // init: a new 32 by 32 group of state 0 with an empty name whose only slot
    // is the 32-bit one, at offset (0, 0), with the Mac colour type.
    static std::shared_ptr<BQResourceContent> create();
    // initWithGroupId: takes over an existing record; changes no slot.
    static std::shared_ptr<BQResourceContent> createWithGroupId(IMResourceGroup* groupId);

    BQResourceContent();
    explicit BQResourceContent(IMResourceGroup* groupId);
    ~BQResourceContent() override;  // releases the depth contents, removes the group

    // Keys "groupId", "resourceWidth", "resourceHeight", "resourceSize",
    // "resourceSizeName", "resourceState", "resourceStateName", "resourceName",
    // "depth32bit", "depth8bit", "depth4bit", "depth1bit".
    IMResourceGroup* groupId() const { return _groupId; }
    void setGroupId(IMResourceGroup* groupId);  // the old record is not removed
    std::int32_t resourceWidth() const;
    void setResourceWidth(std::int32_t width);
    std::int32_t resourceHeight() const;
    void setResourceHeight(std::int32_t height);
    std::int32_t resourceSize() const;
    void setResourceSize(std::int32_t) {}
    std::string resourceSizeName() const;
    void setResourceSizeName(std::string_view) {}
    std::int32_t resourceState() const;
    void setResourceState(std::int32_t state);
    std::string resourceStateName() const;
    void setResourceStateName(std::string_view) {}
    // UTF-8; stored cut at a character boundary within 127 bytes.
    std::string resourceName() const;
    void setResourceName(std::string_view name);
    const std::shared_ptr<BQDepthContent>& depth32bit() const { return _depth32bit; }
    const std::shared_ptr<BQDepthContent>& depth8bit() const { return _depth8bit; }
    const std::shared_ptr<BQDepthContent>& depth4bit() const { return _depth4bit; }
    const std::shared_ptr<BQDepthContent>& depth1bit() const { return _depth1bit; }
    void setDepth32bit(std::shared_ptr<BQDepthContent> content);
    void setDepth8bit(std::shared_ptr<BQDepthContent> content);
    void setDepth4bit(std::shared_ptr<BQDepthContent> content);
    void setDepth1bit(std::shared_ptr<BQDepthContent> content);

    std::string description() const;
    bool commitEditing();
    void discardEditing();
    // -1, 0 or 1 by width*height, and by state.
    std::int32_t compareResourceSizeName(const BQResourceContent& other) const;
    std::int32_t compareResourceStateName(const BQResourceContent& other) const;
    std::int32_t resourceRowBytes() const;
    // Depth 0 to 3; null for any other value.
    std::shared_ptr<BQDepthContent> contentForDepth(std::int32_t depth) const;

    gw::platform::Value valueForKey(std::string_view key) override;
    void setValueForKey(const gw::platform::Value& value, std::string_view key) override;
    gw::platform::Value valueForUndefinedKey(std::string_view key) override;

private:
    void makeDepthContents();
    void replaceDepth(std::shared_ptr<BQDepthContent>& slot, std::shared_ptr<BQDepthContent> content, const char* key);

    IMResourceGroup* _groupId = nullptr;
    std::shared_ptr<BQDepthContent> _depth32bit;
    std::shared_ptr<BQDepthContent> _depth8bit;
    std::shared_ptr<BQDepthContent> _depth4bit;
    std::shared_ptr<BQDepthContent> _depth1bit;
};

// The document: storage order is preset-file order followed by additions.
using BQResourceContentArray = std::vector<std::shared_ptr<BQResourceContent>>;
