/*
 * Models one icon resource group on top of an engine record. A constructor either creates a new
 * record or adopts an existing one, and makeDepthContents then attaches four BQDepthContent
 * objects that hold a raw pointer back to this object. Sizes, state and name are read from the
 * engine on every call, never cached, and each setter wraps its engine call in change notices.
 * Key-value access dispatches on the key string, and keys that are derived or read-only are
 * ignored on write. The destructor detaches the depth contents before it removes the record.
 */
#include "glyphwright/documents/BQResourceContent.hpp"

#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/utf8.hpp"

using gw::platform::logFormat;
using gw::platform::Value;

namespace {

// The engine keeps names of at most this many bytes.
constexpr std::size_t kMaxNameBytes = kIMNameCapacity - 1;

// Example: comparing 3 with 5 gives -1, 5 with 3 gives 1, and equal values give 0.
std::int32_t compareValues(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

std::shared_ptr<BQResourceContent> BQResourceContent::create() { return std::make_shared<BQResourceContent>(); }

std::shared_ptr<BQResourceContent> BQResourceContent::createWithGroupId(IMResourceGroup* groupId) {
    return std::make_shared<BQResourceContent>(groupId);
}

BQResourceContent::BQResourceContent() {
    IMResourceGroup* group = nullptr;
    const std::int32_t error = IMAddResourceGroup(32, 32, kIMStateNormal, "", &group);
    // A failure is only logged: construction goes on with whatever group pointer the engine left.
    if (error != 0) logFormat("BQResourceContent: init: IMAddResourceGroup error = %d", error);
    _groupId = group;
    // The depth contents must exist before the 32-bit slot can be made valid.
    makeDepthContents();
    // The slot is added at the depth content's remembered offsets, which are the origin on a fresh
    // content.
    _depth32bit->setResourceIsValid(true);
}

BQResourceContent::BQResourceContent(IMResourceGroup* groupId) : _groupId(groupId) { makeDepthContents(); }

BQResourceContent::~BQResourceContent() {
    // The depth contents go first: they must not outlive the record they point at.
    for (auto* slot : {&_depth32bit, &_depth8bit, &_depth4bit, &_depth1bit}) {
        // Only a content still pointing here is detached; a content handed in through a setter may
        // belong to another parent.
        if (*slot && (*slot)->parent() == this) (*slot)->setParent(nullptr);
        slot->reset();
    }
    if (_groupId) IMRemoveResourceGroup(_groupId);
}

void BQResourceContent::makeDepthContents() {
    const std::pair<std::shared_ptr<BQDepthContent>*, std::int32_t> slots[] = {{&_depth32bit, kIMDepth32Bit},
                                                                               {&_depth8bit, kIMDepth8Bit},
                                                                               {&_depth4bit, kIMDepth4Bit},
                                                                               {&_depth1bit, kIMDepth1Bit}};
    for (const auto& [slot, depth] : slots) {
        *slot = std::make_shared<BQDepthContent>();
        (*slot)->setResourceDepth(depth);
        (*slot)->setParent(this);
    }
}

void BQResourceContent::setGroupId(IMResourceGroup* groupId) {
    willChangeValueForKey("groupId");
    _groupId = groupId;
    didChangeValueForKey("groupId");
}

std::int32_t BQResourceContent::resourceWidth() const { return IMResourceGroupWidth(_groupId); }

std::int32_t BQResourceContent::resourceHeight() const { return IMResourceGroupHeight(_groupId); }

void BQResourceContent::setResourceWidth(std::int32_t width) {
    willChangeValueForKey("resourceWidth");
    // The current height is read back so that only the width changes; setResourceHeight does the
    // same with the width.
    IMSetResourceGroupDimensions(_groupId, width, resourceHeight());
    didChangeValueForKey("resourceWidth");
}

void BQResourceContent::setResourceHeight(std::int32_t height) {
    willChangeValueForKey("resourceHeight");
    IMSetResourceGroupDimensions(_groupId, resourceWidth(), height);
    didChangeValueForKey("resourceHeight");
}

std::int32_t BQResourceContent::resourceSize() const {
    // The product is taken in 64 bits and capped: 65536 by 65536 gives 4294967296, reported as
    // 2147483647.
    const std::int64_t size = std::int64_t{resourceWidth()} * resourceHeight();
    return size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(size);
}

std::string BQResourceContent::resourceSizeName() const {
    // For example "32x32".
    return gw::platform::formatString("%dx%d", resourceWidth(), resourceHeight());
}

std::int32_t BQResourceContent::resourceState() const { return IMResourceGroupState(_groupId); }

void BQResourceContent::setResourceState(std::int32_t state) {
    willChangeValueForKey("resourceState");
    IMSetResourceGroupState(_groupId, state);
    didChangeValueForKey("resourceState");
}

std::string BQResourceContent::resourceStateName() const {
    switch (resourceState()) {
        case kIMStateNormal:
            return "Normal";
        case kIMStateOpenDrop:
            return "Open/Drop";
        default:
            return "Unknown";
    }
}

std::string BQResourceContent::resourceName() const {
    // A null name, for instance from a null group, gives an empty string.
    const char* name = IMResourceGroupName(_groupId);
    if (!name) return {};
    // Names read from files need not be UTF-8; never read past the record's field.
    std::size_t length = 0;
    while (length < kMaxNameBytes && name[length] != '\0') ++length;
    return gw::platform::sanitizeUtf8(std::string_view(name, length));
}

void BQResourceContent::setResourceName(std::string_view name) {
    // Everything from the first NUL onward is dropped; with no NUL the whole input is kept.
    const std::string_view beforeNul = name.substr(0, name.find('\0'));
    // The string is cleaned first and cut afterwards, so the cut is measured on the bytes actually
    // stored.
    const std::string stored = gw::platform::truncateUtf8(gw::platform::sanitizeUtf8(beforeNul), kMaxNameBytes);
    willChangeValueForKey("resourceName");
    IMSetResourceGroupName(_groupId, stored.c_str());
    didChangeValueForKey("resourceName");
}

void BQResourceContent::replaceDepth(std::shared_ptr<BQDepthContent>& slot, std::shared_ptr<BQDepthContent> content,
                                     const char* key) {
    willChangeValueForKey(key);
    // The incoming content's parent and depth are left as they are, and the old content is not
    // detached.
    if (slot != content) slot = std::move(content);
    didChangeValueForKey(key);
}

void BQResourceContent::setDepth32bit(std::shared_ptr<BQDepthContent> c) {
    replaceDepth(_depth32bit, std::move(c), "depth32bit");
}
void BQResourceContent::setDepth8bit(std::shared_ptr<BQDepthContent> c) {
    replaceDepth(_depth8bit, std::move(c), "depth8bit");
}
void BQResourceContent::setDepth4bit(std::shared_ptr<BQDepthContent> c) {
    replaceDepth(_depth4bit, std::move(c), "depth4bit");
}
void BQResourceContent::setDepth1bit(std::shared_ptr<BQDepthContent> c) {
    replaceDepth(_depth1bit, std::move(c), "depth1bit");
}

std::string BQResourceContent::description() const {
    return gw::platform::formatString("<BQResourceContent: 0x%x groupId = 0x%08x %dx%d (%d)>",
                                      static_cast<const void*>(this), static_cast<const void*>(_groupId),
                                      resourceWidth(), resourceHeight(), resourceState());
}

bool BQResourceContent::commitEditing() {
    gw::platform::logLine("BQResourceContent: commitEditing: called");
    return true;
}

void BQResourceContent::discardEditing() { gw::platform::logLine("BQResourceContent: discardEditing: called"); }

std::int32_t BQResourceContent::compareResourceSizeName(const BQResourceContent& other) const {
    // Areas are compared in 64 bits, so 16 by 64 and 32 by 32 compare equal at 1024.
    return compareValues(std::int64_t{resourceWidth()} * resourceHeight(),
                         std::int64_t{other.resourceWidth()} * other.resourceHeight());
}

std::int32_t BQResourceContent::compareResourceStateName(const BQResourceContent& other) const {
    return compareValues(resourceState(), other.resourceState());
}

std::int32_t BQResourceContent::resourceRowBytes() const { return IMResourceGroupPixelsRowBytes(_groupId); }

std::shared_ptr<BQDepthContent> BQResourceContent::contentForDepth(std::int32_t depth) const {
    switch (depth) {
        case kIMDepth1Bit:
            return _depth1bit;
        case kIMDepth4Bit:
            return _depth4bit;
        case kIMDepth8Bit:
            return _depth8bit;
        case kIMDepth32Bit:
            return _depth32bit;
        default:
            return nullptr;
    }
}

Value BQResourceContent::valueForKey(std::string_view key) {
    // The record pointer is reported as an integer.
    if (key == "groupId") return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(_groupId));
    if (key == "resourceWidth") return resourceWidth();
    if (key == "resourceHeight") return resourceHeight();
    if (key == "resourceSize") return resourceSize();
    if (key == "resourceSizeName") return resourceSizeName();
    if (key == "resourceState") return resourceState();
    if (key == "resourceStateName") return resourceStateName();
    if (key == "resourceName") return resourceName();
    if (key == "depth32bit") return gw::platform::ObjectRef(_depth32bit);
    if (key == "depth8bit") return gw::platform::ObjectRef(_depth8bit);
    if (key == "depth4bit") return gw::platform::ObjectRef(_depth4bit);
    if (key == "depth1bit") return gw::platform::ObjectRef(_depth1bit);
    return Object::valueForKey(key);
}

void BQResourceContent::setValueForKey(const Value& value, std::string_view key) {
    const auto depthContent = [&] { return std::dynamic_pointer_cast<BQDepthContent>(value.toObject()); };
    if (key == "resourceWidth") return setResourceWidth(value.toInt32());
    if (key == "resourceHeight") return setResourceHeight(value.toInt32());
    if (key == "resourceState") return setResourceState(value.toInt32());
    if (key == "resourceName") return setResourceName(value.toString());
    // Derived and identity keys are accepted but ignored; setGroupId cannot be reached through a
    // key.
    if (key == "resourceSize" || key == "resourceSizeName" || key == "resourceStateName" || key == "groupId") return;
    if (key == "depth32bit") return setDepth32bit(depthContent());
    if (key == "depth8bit") return setDepth8bit(depthContent());
    if (key == "depth4bit") return setDepth4bit(depthContent());
    if (key == "depth1bit") return setDepth1bit(depthContent());
    Object::setValueForKey(value, key);
}

Value BQResourceContent::valueForUndefinedKey(std::string_view key) {
    // Logs the key and answers an empty value instead of failing.
    logFormat("BQResourceContent: valueForUndefinedKey: called, key = %@", key);
    return {};
}
