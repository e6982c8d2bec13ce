#pragma once
// Modal alerts built from strings-table keys. An AlertPresenter shows them:
// a Qt message box in the editor, a ScriptedAlertPresenter in tests.

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "glyphwright/platform/format.hpp"

namespace gw::platform {

struct Alert {
    // What the caller asked for.
    std::optional<std::string> messageKey;
    std::optional<std::string> defaultButtonKey;
    std::optional<std::string> alternateButtonKey;
    std::optional<std::string> informativeKey;
    std::vector<std::string> arguments;  // each argument as it would print by itself
    // What is shown: localized texts; the informative text is final and is
    // never used as a format again.
    std::string messageText;
    std::string defaultButtonTitle;
    std::optional<std::string> alternateButtonTitle;
    std::optional<std::string> informativeText;
    std::optional<std::filesystem::path> iconPath;  // none: the platform's default icon
    // What Escape (or closing the alert) chooses: the button that leaves
    // everything as it was (1 default, 0 alternate); none when both buttons
    // change something, and Escape then does nothing.
    std::optional<std::int32_t> escapeChoice;
};

// The choice of the button that changes nothing, by the buttons' keys: an
// alert's only button, or the one of "Cancel", "ContinueEditing" and
// "IgnoreResource" that it has.
std::optional<std::int32_t> choiceThatChangesNothing(const std::optional<std::string>& defaultButtonKey,
                                                     const std::optional<std::string>& alternateButtonKey);

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Runs the alert modally: 1 for the default button, 0 for the alternate one.
    virtual std::int32_t runModal(const Alert& alert) = 0;
};

// Records every alert and answers from a script (1 once the script is used up).
class ScriptedAlertPresenter : public AlertPresenter {
public:
    explicit ScriptedAlertPresenter(std::deque<std::int32_t> answers = {}) : answers_(std::move(answers)) {}
    std::int32_t runModal(const Alert& alert) override;
    void answer(std::int32_t choice) { answers_.push_back(choice); }
    const std::vector<Alert>& alerts() const { return alerts_; }

private:
    std::deque<std::int32_t> answers_;
    std::vector<Alert> alerts_;
};

// Without a presenter, alerts are written to the console log and answer 1.
void setAlertPresenter(std::shared_ptr<AlertPresenter> presenter);
std::shared_ptr<AlertPresenter> alertPresenter();

// Installs a presenter for the life of the object, then puts the previous one back.
class ScopedAlertPresenter {
public:
    explicit ScopedAlertPresenter(std::shared_ptr<AlertPresenter> presenter);
    ~ScopedAlertPresenter();
    ScopedAlertPresenter(const ScopedAlertPresenter&) = delete;
    ScopedAlertPresenter& operator=(const ScopedAlertPresenter&) = delete;

private:
    std::shared_ptr<AlertPresenter> previous_;
};

std::int32_t showAlertWithArgs(const char* messageKey, const char* defaultButtonKey, const char* alternateButtonKey,
                               const char* informativeKey, std::span<const FormatArg> arguments);

// Shows a modal alert: the message, default button and alternate button keys
// are localized, the informative key's text is filled with the arguments.
// A null key is none (no alternate button, no informative text). Returns 1
// for the default button and 0 for the alternate one.
template <typename... Args>
std::int32_t ShowAlert(const char* messageKey, const char* defaultButtonKey, const char* alternateButtonKey,
                       const char* informativeKey, const Args&... arguments) {
    const std::array<FormatArg, sizeof...(Args)> packed{FormatArg(arguments)...};
    return showAlertWithArgs(messageKey, defaultButtonKey, alternateButtonKey, informativeKey, packed);
}

}  // namespace gw::platform
