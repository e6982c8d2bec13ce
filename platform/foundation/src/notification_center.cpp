/*
 * Keeps a list of handler registrations and, on post, calls each one whose name and sender filters
 * match. An empty name or a null object in a registration matches anything. Registrations are
 * shared, so post can run over a copy while handlers add or remove observers, and removal clears
 * the active flag that the copy checks.
 */
#include "glyphwright/platform/notification_center.hpp"

#include <algorithm>

namespace gw::platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    // Created on the first call and shared by every caller after it.
    static NotificationCenter center;
    return center;
}

NotificationObserverId NotificationCenter::addObserver(const void* observer, std::string_view name, const void* object,
                                                       NotificationHandler handler) {
    auto registration = std::make_shared<Registration>(
        Registration{++nextId_, observer, std::string(name), object, std::move(handler)});
    registrations_.push_back(registration);
    return registration->id;
}

void NotificationCenter::removeObserver(NotificationObserverId id) {
    std::erase_if(registrations_, [id](const auto& registration) {
        if (registration->id != id) return false;
        registration->active = false;
        return true;
    });
}

// Here too, an empty name or a null object widens the match to all names or all objects of that
// observer.
void NotificationCenter::removeObserver(const void* observer, std::string_view name, const void* object) {
    std::erase_if(registrations_, [&](const auto& registration) {
        if (registration->observer != observer) return false;
        if (!name.empty() && registration->name != name) return false;
        if (object && registration->object != object) return false;
        registration->active = false;
        return true;
    });
}

void NotificationCenter::post(const Notification& notification) {
    // A handler may add or remove observers; work on a snapshot and skip
    // registrations removed meanwhile.
    const auto snapshot = registrations_;
    for (const auto& registration : snapshot) {
        if (!registration->active) continue;
        // Example: a registration for name "x" with a null object runs for every "x" posted by any
        // sender.
        if (!registration->name.empty() && registration->name != notification.name) continue;
        if (registration->object && registration->object != notification.object) continue;
        registration->handler(notification);
    }
}

void NotificationCenter::post(std::string_view name, const void* object, Dictionary userInfo) {
    post(Notification{std::string(name), object, std::move(userInfo)});
}

}  // namespace gw::platform
