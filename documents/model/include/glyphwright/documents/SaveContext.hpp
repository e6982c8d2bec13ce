#pragma once
// What the writers of one save share: a result made from the document's slots (a reduction, an
// encoded image, an icon family) is made once and handed to every writer that asks for it again.
// A save opens one SaveContext for its whole length; writers called while none is open make
// everything themselves, as they always did. Nothing is kept after the context ends.
//
// A result is kept under the state of every slot it was made from (pixels, colour type, table),
// so a slot changed meanwhile (a new colour table between the Mac and the Windows formats) gives
// a new result, and what was kept for its old state is dropped at once.

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "glyphwright/engine/IMTypes.h"

namespace gw::documents {

// Everything a result made from one slot depends on.
struct SlotState {
    const IMResourceGroup* group = nullptr;
    std::int32_t depth = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t state = 0;
    bool valid = false;
    const std::uint8_t* pixels = nullptr;  // the effective pixels (a clone's are the deeper slot's)
    std::int32_t colorType = 0;
    std::vector<std::uint8_t> table;  // the colour table's bytes
    auto operator<=>(const SlotState&) const = default;
};

SlotState CurrentSlotState(const IMResourceGroup* group, std::int32_t depth);

// What was made (purpose), with which settings (parameters), from which slots.
struct SaveKey {
    std::string purpose;
    std::vector<std::int64_t> parameters;
    std::vector<SlotState> slots;
    auto operator<=>(const SaveKey&) const = default;
};

class SaveContext {
public:
    SaveContext();   // becomes the current context of this thread
    ~SaveContext();  // the one open before it is current again
    SaveContext(const SaveContext&) = delete;
    SaveContext& operator=(const SaveContext&) = delete;

    // The context open on this thread, or null.
    static SaveContext* Current();

    // The result kept under key, else make()'s (a std::shared_ptr<const T>, null on failure),
    // kept when it is not null. One purpose always names results of one type T.
    template <typename T, typename Make>
    std::shared_ptr<const T> keep(const SaveKey& key, Make&& make) {
        if (auto found = find(key)) return std::static_pointer_cast<const T>(found);
        std::shared_ptr<const T> made = make();
        if (made) store(key, made);
        return made;
    }

    std::size_t keptCount() const { return _kept.size(); }

private:
    std::shared_ptr<const void> find(const SaveKey& key);
    void store(const SaveKey& key, std::shared_ptr<const void> result);
    void dropStale(const SaveKey& key);

    std::map<SaveKey, std::shared_ptr<const void>> _kept;
    std::map<std::pair<const IMResourceGroup*, std::int32_t>, SlotState> _lastSeen;
    SaveContext* _previous;
};

// With a save context open, the result kept for key, else (and with none open) make()'s.
template <typename T, typename Make>
std::shared_ptr<const T> KeptForSave(const SaveKey& key, Make&& make) {
    if (SaveContext* context = SaveContext::Current()) return context->keep<T>(key, std::forward<Make>(make));
    return make();
}

}  // namespace gw::documents
