/*
 * Gives objects key-based value access and observation along dotted key paths. addObserver splits
 * the path and builds an Observation, which links itself onto every object along the path, level
 * by level. Each link goes into the object's links_, and each object goes into the observation's
 * registered lists. willChangeValueForKey and didChangeValueForKey find the links for the changed
 * key, rebuild the chain below that level, and call the handler with the root and the full path.
 * Destroying the root deactivates its observations, and destroying any other linked object makes
 * the observation forget it.
 */
#include "glyphwright/platform/object.hpp"

#include <algorithm>

namespace gw::platform {

namespace detail {

// Owned by its root's ownObservations_ and by every link. It must already be held by a shared_ptr,
// as addObserver arranges, before attach calls shared_from_this.
struct Observation : std::enable_shared_from_this<Observation> {
    ObservationId id = 0;
    Object* root = nullptr;
    std::string keyPath;
    std::vector<std::string> keys;
    KeyValueObservingOptions options;
    KeyValueHandler handler;
    // Suspension only stops delivery; didChangeValueForKey still re-follows the chain while this
    // is above zero.
    int suspendCount = 0;
    bool active = true;
    // Objects holding a link of this observation, per level of the key path.
    std::vector<std::vector<Object*>> registered;

    void attach(std::size_t level, Object* object) {
        auto& atLevel = registered[level];
        // An object met twice at one level, such as an element listed twice, gets a single link,
        // so one change calls the handler once.
        if (std::find(atLevel.begin(), atLevel.end(), object) != atLevel.end()) return;
        atLevel.push_back(object);
        object->links_.push_back({keys[level], shared_from_this(), level});
        attachChildren(level, object);
    }

    void attachChildren(std::size_t level, Object* object) {
        // Example: for "a.b.c" the root is watched for a, the value of a for b, and the value of b
        // for c; nothing is attached below the last level.
        if (level + 1 >= keys.size()) return;
        Value next = object->valueForKey(keys[level]);
        if (auto child = next.toObject()) {
            attach(level + 1, child.get());
        } else {
            // A value that is not one object is read as a list, and each non-null element is
            // followed.
            for (const auto& element : next.toObjectList())
                if (element) attach(level + 1, element.get());
        }
    }

    void detachFrom(std::size_t level) {
        for (std::size_t l = level; l < registered.size(); ++l) {
            for (Object* object : registered[l]) {
                auto& links = object->links_;
                links.erase(std::remove_if(links.begin(), links.end(),
                                           [&](const Object::Link& link) {
                                               // Matching the level too keeps the links this object
                                               // holds for this observation at shallower levels.
                                               return link.observation.get() == this && link.level == l;
                                           }),
                            links.end());
            }
            registered[l].clear();
        }
    }

    void forget(Object* object, std::size_t level) {
        // Called from an object's destructor, so only this side is cleaned up.
        if (level >= registered.size()) return;
        auto& atLevel = registered[level];
        atLevel.erase(std::remove(atLevel.begin(), atLevel.end(), object), atLevel.end());
    }

    void deactivate() {
        active = false;
        detachFrom(0);
    }

    // Re-follows the intermediate objects below `level` after a change there.
    void refollowBelow(std::size_t level) {
        if (level + 1 >= keys.size()) return;
        detachFrom(level + 1);
        // Walks a copy, so changes to this level's list during the walk cannot invalidate the
        // loop.
        const auto parents = registered[level];
        for (Object* parent : parents) attachChildren(level, parent);
    }

    // Example: keys a, b, c at level 1 give "b.c".
    std::string remainingPath(std::size_t level) const {
        std::string path;
        for (std::size_t l = level; l < keys.size(); ++l) {
            if (!path.empty()) path += '.';
            path += keys[l];
        }
        return path;
    }
};

}  // namespace detail

std::vector<std::string> splitKeyPath(std::string_view keyPath) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = keyPath.find('.', start);
        // When no dot is left, npos as the count takes the rest. So "" gives one empty key and
        // "a." gives "a" and "", and the result is never empty.
        keys.emplace_back(keyPath.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return keys;
}

Object::Object() = default;

Object::~Object() {
    // Own observations go first, which also strips their links from this object. The links left
    // belong to observations rooted elsewhere, which are told to forget this object so they keep
    // no dangling pointer.
    const auto own = std::move(ownObservations_);
    for (const auto& observation : own) observation->deactivate();
    const auto links = std::move(links_);
    for (const auto& link : links) link.observation->forget(this, link.level);
}

// In this base every key is undefined: reads give an empty Value and writes are dropped.
Value Object::valueForKey(std::string_view key) { return valueForUndefinedKey(key); }

void Object::setValueForKey(const Value& value, std::string_view key) { setValueForUndefinedKey(value, key); }

Value Object::valueForUndefinedKey(std::string_view) { return {}; }

void Object::setValueForUndefinedKey(const Value&, std::string_view) {}

Value Object::valueForKeyPath(std::string_view keyPath) {
    const auto keys = splitKeyPath(keyPath);
    ObjectRef keepAlive;
    Object* current = this;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        // keepAlive holds each intermediate while it is used; a link that is not an object ends
        // the walk with an empty Value.
        keepAlive = current->valueForKey(keys[i]).toObject();
        if (!keepAlive) return {};
        current = keepAlive.get();
    }
    return current->valueForKey(keys.back());
}

void Object::setValueForKeyPath(const Value& value, std::string_view keyPath) {
    const auto keys = splitKeyPath(keyPath);
    ObjectRef keepAlive;
    Object* current = this;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        keepAlive = current->valueForKey(keys[i]).toObject();
        // A broken chain drops the write without any report.
        if (!keepAlive) return;
        current = keepAlive.get();
    }
    current->setValueForKey(value, keys.back());
}

std::vector<Object::Link> Object::linksForKey(std::string_view key) const {
    // Returns copies, each holding its observation, so handlers that add or remove links cannot
    // disturb the caller's loop.
    std::vector<Link> found;
    for (const auto& link : links_)
        if (link.key == key) found.push_back(link);
    return found;
}

void Object::willChangeValueForKey(std::string_view key) {
    for (const auto& link : linksForKey(key)) {
        auto& observation = *link.observation;
        if (!observation.active || observation.suspendCount > 0 || !observation.options.deliverPrior) continue;
        KeyValueChange change;
        change.keyPath = observation.keyPath;
        change.object = observation.root;
        change.isPrior = true;
        observation.handler(change);
    }
}

void Object::didChangeValueForKey(std::string_view key) {
    // Handlers may destroy objects of the chain; keep this one alive if it is shared.
    const auto keepAlive = weak_from_this().lock();
    for (const auto& link : linksForKey(key)) {
        auto& observation = *link.observation;
        if (!observation.active) continue;
        // Runs before the suspension check, so the chain follows new intermediate objects even
        // while delivery is held.
        observation.refollowBelow(link.level);
        if (observation.suspendCount > 0) continue;
        KeyValueChange change;
        change.keyPath = observation.keyPath;
        change.object = observation.root;
        if (observation.options.deliverNewValue)
            change.newValue = valueForKeyPath(observation.remainingPath(link.level));
        // Hold the handler: it may remove its own observation.
        const auto holder = link.observation;
        holder->handler(change);
    }
}

ObservationId Object::addObserver(std::string_view keyPath, KeyValueObservingOptions options, KeyValueHandler handler) {
    // One counter serves all objects and ids start at 1, so 0 is never an id.
    static ObservationId nextId = 0;
    auto observation = std::make_shared<detail::Observation>();
    observation->id = ++nextId;
    observation->root = this;
    observation->keyPath = std::string(keyPath);
    observation->keys = splitKeyPath(keyPath);
    observation->options = options;
    observation->handler = std::move(handler);
    // Sized before attach, which indexes registered by level.
    observation->registered.resize(observation->keys.size());
    ownObservations_.push_back(observation);
    observation->attach(0, this);
    return observation->id;
}

void Object::removeObserver(ObservationId id) {
    auto it = std::find_if(ownObservations_.begin(), ownObservations_.end(),
                           [id](const auto& observation) { return observation->id == id; });
    if (it == ownObservations_.end()) return;
    // Copied out so the observation stays alive through deactivate after the erase.
    const auto observation = *it;
    ownObservations_.erase(it);
    observation->deactivate();
}

void Object::suspendObserver(ObservationId id) {
    // Suspensions nest: two suspends need two resumes, and a resume at zero does nothing.
    for (const auto& observation : ownObservations_)
        if (observation->id == id) ++observation->suspendCount;
}

void Object::resumeObserver(ObservationId id) {
    for (const auto& observation : ownObservations_)
        if (observation->id == id && observation->suspendCount > 0) --observation->suspendCount;
}

}  // namespace gw::platform
