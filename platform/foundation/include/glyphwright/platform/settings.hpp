#pragma once
// User settings in the host program's domain, edited through pending
// changes: a change stays pending, and is what every reader sees, until
// save() stores all pending changes or revert() discards them.
//
// A value reads as, in this order: the pending change; the stored value
// (from the file, when its type fits the registered value's); the
// registered value. Colours are colour text (see color_text.hpp); bind them
// through "NSUnarchiveFromData" to get Color values.
//
// Key-value observing: every key of the settings is a key of this object;
// observers hear of pending changes, reverts and removals.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "glyphwright/platform/object.hpp"
#include "glyphwright/platform/value.hpp"
#include "glyphwright/platform/value_transformer.hpp"

namespace gw::platform {

class Settings : public Object {
public:
    // Reads the stored values from `file` when it exists.
    Settings(std::string domain, std::filesystem::path file);

    // The process-wide settings of the host program's domain.
    static Settings& shared();
    // The host program's domain: its program name.
    static std::string hostDomain();
    // $XDG_CONFIG_HOME/<domain>.plist, or ~/.config/<domain>.plist.
    static std::filesystem::path fileForDomain(std::string_view domain);

    const std::string& domain() const { return domain_; }
    const std::filesystem::path& file() const { return file_; }

    void registerDefaults(const Dictionary& values);
    const Dictionary& registeredValues() const { return registered_; }
    void setInitialValues(Dictionary values) { initial_ = std::move(values); }
    const Dictionary& initialValues() const { return initial_; }
    // Makes each initial value a pending change of its key.
    void revertToInitialValues();

    Value value(std::string_view key) const;
    // A pending change; none is a pending removal (the registered value then applies).
    void setValue(std::string_view key, Value value);
    bool hasUnappliedChanges() const { return !pending_.empty(); }
    // Stores every pending change and writes the file; false (with a log
    // line) when the file cannot be written; the values stay stored in memory.
    bool save();
    void revert();
    // Removes the stored value at once (pending changes are kept).
    void removeStoredValue(std::string_view key);

    // Typed reads; a value of another type gives the fallback.
    bool boolValue(std::string_view key, bool fallback = false) const { return value(key).toBool(fallback); }
    std::int32_t intValue(std::string_view key, std::int32_t fallback = 0) const {
        return value(key).toInt32(fallback);
    }
    double doubleValue(std::string_view key, double fallback = 0.0) const { return value(key).toDouble(fallback); }
    std::string stringValue(std::string_view key) const { return value(key).toString(); }

    Value valueForKey(std::string_view key) override { return value(key); }
    void setValueForKey(const Value& value, std::string_view key) override { setValue(key, value); }

    // Keeps a property in step with a key: the setter runs now and whenever
    // the value seen through the settings changes. With a transformer name,
    // values pass through that registered transformer on their way.
    class Binding {
    public:
        Binding() = default;
        Binding(Binding&& other) noexcept { *this = std::move(other); }
        Binding& operator=(Binding&& other) noexcept;
        ~Binding() { unbind(); }
        void unbind();
        // Writes a value from the bound property back as a pending change,
        // through the transformer's reverse transformation when it has one.
        void push(const Value& value) const;

    private:
        friend class Settings;
        Settings* settings_ = nullptr;
        std::string key_;
        std::shared_ptr<ValueTransformer> transformer_;
        ObservationId observation_ = 0;
    };
    [[nodiscard]] Binding bind(std::string_view key, std::function<void(const Value&)> setter,
                               std::string_view transformerName = {});

private:
    Value storedValue(std::string_view key) const;
    void changing(std::string_view key, const std::function<void()>& change);

    std::string domain_;
    std::filesystem::path file_;
    Dictionary registered_;
    Dictionary initial_;
    Dictionary stored_;
    Dictionary pending_;
};

}  // namespace gw::platform
