#pragma once
// Synchronous notification centre: post() runs every matching handler before
// it returns, in the order the observers were added. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/platform/value.hpp"

namespace gw::platform {

struct Notification {
    std::string name;
    const void* object = nullptr;  // the sender, compared by identity only
    Dictionary userInfo;
};

using NotificationHandler = std::function<void(const Notification&)>;
using NotificationObserverId = std::uint64_t;

class NotificationCenter {
public:
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // An empty name matches every name, a null object every sender.
    // `observer` identifies the owner for removeObserver(observer).
    NotificationObserverId addObserver(const void* observer, std::string_view name, const void* object,
                                       NotificationHandler handler);
    void removeObserver(NotificationObserverId id);
    // Every registration of `observer`; with a name and/or object, only those
    // registered for that name and/or object.
    void removeObserver(const void* observer, std::string_view name = {}, const void* object = nullptr);

    void post(const Notification& notification);
    void post(std::string_view name, const void* object = nullptr, Dictionary userInfo = {});

private:
    struct Registration {
        NotificationObserverId id;
        const void* observer;
        std::string name;
        const void* object;
        NotificationHandler handler;
        bool active = true;
    };
    std::vector<std::shared_ptr<Registration>> registrations_;
    NotificationObserverId nextId_ = 0;
};

}  // namespace gw::platform
