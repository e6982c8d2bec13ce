/*
 * Keeps application settings in an observable Object with three layers: pending_ holds unsaved
 * edits, stored_ what the property list file held, and registered_ the defaults. value reads the
 * layers in that order, and every change goes through changing, so key-value observers, Bindings
 * included, are notified around it. save folds pending_ into stored_ and writes the file, while
 * revert drops the pending edits. A pending empty Value marks its key for removal.
 */
#include "glyphwright/platform/settings.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "glyphwright/platform/color_text.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/property_list.hpp"

namespace gw::platform {

namespace {

bool isColorText(const Value& value) { return value.isString() && colorFromText(value.toString()).has_value(); }

// Stored values come from a file anyone may have edited: they count only
// when they have the registered value's kind.
bool storedValueFits(const Value& stored, const Value& registered) {
    if (stored.isNone()) return false;
    if (stored.isReal() && !std::isfinite(stored.toDouble())) return false;
    // With no registered default any finite value counts; integers and reals stand in for each
    // other; a color default needs parseable color text; any other default rejects every stored
    // value.
    if (registered.isNone()) return true;
    if (registered.isNumber()) return stored.isNumber();
    if (isColorText(registered)) return isColorText(stored);
    if (registered.isString()) return stored.isString();
    return false;
}

}  // namespace

Settings::Settings(std::string domain, std::filesystem::path file)
    : domain_(std::move(domain)), file_(std::move(file)) {
    // A missing or unparseable file leaves stored_ empty.
    if (auto stored = readPropertyListFile(file_)) stored_ = std::move(*stored);
}

std::string Settings::hostDomain() {
    // A GNU libc global holding the program's short name; when it is empty, a fixed domain is
    // used.
    const char* name = program_invocation_short_name;
    return name && *name ? std::string(name) : std::string("Glyphwright");
}

std::filesystem::path Settings::fileForDomain(std::string_view domain) {
    std::filesystem::path folder;
    // Example: with no XDG_CONFIG_HOME, HOME of /home/u and domain "App" give
    // /home/u/.config/App.plist. A relative XDG_CONFIG_HOME is ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home) folder = std::filesystem::path(home) / ".config";
    else folder = "/tmp";
    return folder / (std::string(domain) + ".plist");
}

Settings& Settings::shared() {
    // Held by a shared_ptr, so the weak_from_this lookup in didChangeValueForKey finds an owner.
    static const std::shared_ptr<Settings> settings =
        std::make_shared<Settings>(hostDomain(), fileForDomain(hostDomain()));
    return *settings;
}

void Settings::changing(std::string_view key, const std::function<void()>& change) {
    willChangeValueForKey(key);
    change();
    didChangeValueForKey(key);
}

void Settings::registerDefaults(const Dictionary& values) {
    for (const auto& [key, value] : values)
        changing(key, [&, &k = key, &v = value] { registered_.insert_or_assign(k, v); });
}

void Settings::revertToInitialValues() {
    for (const auto& [key, value] : initial_)
        changing(key, [&, &k = key, &v = value] { pending_.insert_or_assign(k, v); });
}

Value Settings::storedValue(std::string_view key) const {
    auto stored = stored_.find(key);
    if (stored == stored_.end()) return {};
    auto registered = registered_.find(key);
    if (!storedValueFits(stored->second, registered == registered_.end() ? Value() : registered->second)) return {};
    return stored->second;
}

Value Settings::value(std::string_view key) const {
    // Example: with a pending empty Value, stored 5 and default 3, this test fails, the next skips
    // stored, and 3 is returned.
    if (auto pending = pending_.find(key); pending != pending_.end() && !pending->second.isNone())
        return pending->second;
    if (auto pending = pending_.find(key); pending == pending_.end())
        if (Value stored = storedValue(key); !stored.isNone()) return stored;
    auto registered = registered_.find(key);
    return registered == registered_.end() ? Value() : registered->second;
}

void Settings::setValue(std::string_view key, Value value) {
    changing(key, [&] { pending_.insert_or_assign(std::string(key), std::move(value)); });
}

bool Settings::save() {
    for (auto& [key, value] : pending_) {
        if (value.isNone()) {
            if (auto it = stored_.find(key); it != stored_.end()) stored_.erase(it);
        } else if (auto color = value.toColor()) {
            // Stored as the file holds it, so it reads the same now and after a restart.
            stored_.insert_or_assign(key, Value(colorToText(*color)));
        } else {
            stored_.insert_or_assign(key, std::move(value));
        }
    }
    // Cleared before the write, so on failure the edits remain in stored_ in memory while the file
    // keeps its old content.
    pending_.clear();
    if (!writeFileAtomically(file_, writePropertyList(stored_))) {
        logFormat("Settings: save: cannot write %@", file_.string());
        return false;
    }
    return true;
}

void Settings::revert() {
    std::vector<std::string> keys;
    // Keys are gathered first because each change erases from pending_ and may run handlers.
    for (const auto& entry : pending_) keys.push_back(entry.first);
    for (const auto& key : keys)
        changing(key, [&] {
            if (auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
        });
}

void Settings::removeStoredValue(std::string_view key) {
    changing(key, [&] {
        if (auto it = stored_.find(key); it != stored_.end()) stored_.erase(it);
    });
    // Writes at once, unlike setValue, and a pending value for the key still shadows the removal
    // in value().
    if (!writeFileAtomically(file_, writePropertyList(stored_)))
        logFormat("Settings: removeStoredValue: cannot write %@", file_.string());
}

Settings::Binding& Settings::Binding::operator=(Binding&& other) noexcept {
    if (this != &other) {
        unbind();
        settings_ = other.settings_;
        key_ = std::move(other.key_);
        transformer_ = std::move(other.transformer_);
        observation_ = other.observation_;
        // The source is left unbound, so a later unbind on it removes nothing.
        other.settings_ = nullptr;
        other.observation_ = 0;
    }
    return *this;
}

void Settings::Binding::unbind() {
    // 0 means no observation, since ids from addObserver start at 1.
    if (settings_ && observation_) settings_->removeObserver(observation_);
    settings_ = nullptr;
    observation_ = 0;
}

void Settings::Binding::push(const Value& value) const {
    if (!settings_) return;
    if (transformer_) {
        // Without a reverse transformation the pushed value is dropped.
        if (!transformer_->allowsReverseTransformation()) return;
        settings_->setValue(key_, transformer_->reverseTransformedValue(value));
    } else {
        settings_->setValue(key_, value);
    }
}

Settings::Binding Settings::bind(std::string_view key, std::function<void(const Value&)> setter,
                                 std::string_view transformerName) {
    Binding binding;
    binding.settings_ = this;
    binding.key_ = std::string(key);
    if (!transformerName.empty()) {
        binding.transformer_ = ValueTransformer::valueTransformerForName(transformerName);
        // An unknown name is logged, and the binding then passes values through untransformed.
        if (!binding.transformer_) logFormat("Settings: bind: no value transformer named %@", transformerName);
    }
    auto transformer = binding.transformer_;
    auto update = [this, key = binding.key_, transformer, setter = std::move(setter)] {
        Value current = value(key);
        setter(transformer ? transformer->transformedValue(current) : current);
    };
    // Runs once so the setter starts with the current value, then again after every change of the
    // key.
    update();
    binding.observation_ = addObserver(key, {}, [update](const KeyValueChange&) { update(); });
    return binding;
}

}  // namespace gw::platform
