#pragma once
// Root class of the model and controller objects: key-value coding (values
// by key and key path) and key-value observing (will/did change notices,
// observation of key paths through intermediate objects and object lists).
// Single-threaded: everything runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/platform/value.hpp"

namespace gw::platform {

namespace detail {
struct Observation;
}

struct KeyValueChange {
    std::string keyPath;       // the observed key path, as registered
    Object* object = nullptr;  // the object the observer registered with
    bool isPrior = false;      // true for the notice sent before the change
    Value newValue;            // filled on the after notice when asked for
};

struct KeyValueObservingOptions {
    bool deliverNewValue = false;
    bool deliverPrior = false;
};

using KeyValueHandler = std::function<void(const KeyValueChange&)>;
using ObservationId = std::uint64_t;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Key-value coding. Subclasses answer their keys and pass the others on
    // to the base, which ends in the undefined-key hooks.
    virtual Value valueForKey(std::string_view key);
    virtual void setValueForKey(const Value& value, std::string_view key);
    virtual Value valueForUndefinedKey(std::string_view key);
    virtual void setValueForUndefinedKey(const Value& value, std::string_view key);

    // Dotted key paths; an intermediate value that is not an object gives none.
    Value valueForKeyPath(std::string_view keyPath);
    void setValueForKeyPath(const Value& value, std::string_view keyPath);

    // Change notices. Pairs may nest; each pair reaches the observers.
    void willChangeValueForKey(std::string_view key);
    void didChangeValueForKey(std::string_view key);

    // Observes keyPath starting at this object. Intermediate keys that hold
    // an object or a list of objects are followed, and re-followed when they
    // change. The observation ends with removeObserver or with this object.
    ObservationId addObserver(std::string_view keyPath, KeyValueObservingOptions options, KeyValueHandler handler);
    void removeObserver(ObservationId id);
    // Suspension nests: notices resume after as many resumes as suspends.
    void suspendObserver(ObservationId id);
    void resumeObserver(ObservationId id);

private:
    friend struct detail::Observation;
    struct Link {
        std::string key;
        std::shared_ptr<detail::Observation> observation;
        std::size_t level;
    };
    std::vector<Link> linksForKey(std::string_view key) const;
    std::vector<Link> links_;
    std::vector<std::shared_ptr<detail::Observation>> ownObservations_;
};

// Splits "a.b.c" into its keys.
std::vector<std::string> splitKeyPath(std::string_view keyPath);

}  // namespace gw::platform
