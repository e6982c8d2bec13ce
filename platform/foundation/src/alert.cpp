/*
 * Builds an alert from localization keys, hands it to the installed presenter or, with none
 * installed, logs it, and reduces the answer to 0 (alternate) or 1 (default). The presenter sits
 * in one process-wide slot that setAlertPresenter replaces and ScopedAlertPresenter saves and
 * restores, so scoped presenters nest. ScriptedAlertPresenter records each alert and replays
 * queued answers. The escape choice names the button that leaves things as they are.
 */
#include "glyphwright/platform/alert.hpp"

#include <algorithm>
#include <string_view>

#include "glyphwright/platform/bundle.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::platform {

namespace {

// A function-local static, created on its first call rather than at program start.
std::shared_ptr<AlertPresenter>& currentPresenter() {
    static std::shared_ptr<AlertPresenter> presenter;
    return presenter;
}

std::optional<std::string> optionalText(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// Finds the bundle holding the code of showAlertWithArgs and its icon resource there; no bundle or
// no such file gives no icon.
std::optional<std::filesystem::path> productIcon() {
    if (auto bundle = Bundle::bundleContainingAddress(reinterpret_cast<const void*>(&showAlertWithArgs)))
        return bundle->pathForResource("Glyphwright", "icns");
    return std::nullopt;
}

}  // namespace

// The choice that keeps things as they are, for Escape: 1 when there is no alternate button or the
// default key is a keeping key, else 0 when the alternate key is, else none. Example: default
// "Save", alternate "Cancel" gives 0.
std::optional<std::int32_t> choiceThatChangesNothing(const std::optional<std::string>& defaultButtonKey,
                                                     const std::optional<std::string>& alternateButtonKey) {
    if (!alternateButtonKey) return 1;
    static constexpr std::array<std::string_view, 3> kKeepingButtons{"Cancel", "ContinueEditing", "IgnoreResource"};
    const auto keeps = [](const std::optional<std::string>& key) {
        return key && std::find(kKeepingButtons.begin(), kKeepingButtons.end(), *key) != kKeepingButtons.end();
    };
    if (keeps(defaultButtonKey)) return 1;
    if (keeps(alternateButtonKey)) return 0;
    return std::nullopt;
}

// Every alert is recorded; queued answers come back in order, and once they run out the default
// choice 1 is returned.
std::int32_t ScriptedAlertPresenter::runModal(const Alert& alert) {
    alerts_.push_back(alert);
    if (answers_.empty()) return 1;
    const std::int32_t choice = answers_.front();
    answers_.pop_front();
    return choice;
}

void setAlertPresenter(std::shared_ptr<AlertPresenter> presenter) { currentPresenter() = std::move(presenter); }

std::shared_ptr<AlertPresenter> alertPresenter() { return currentPresenter(); }

ScopedAlertPresenter::ScopedAlertPresenter(std::shared_ptr<AlertPresenter> presenter) : previous_(alertPresenter()) {
    setAlertPresenter(std::move(presenter));
}

ScopedAlertPresenter::~ScopedAlertPresenter() { setAlertPresenter(std::move(previous_)); }

std::int32_t showAlertWithArgs(const char* messageKey, const char* defaultButtonKey, const char* alternateButtonKey,
                               const char* informativeKey, std::span<const FormatArg> arguments) {
    Alert alert;
    alert.messageKey = optionalText(messageKey);
    alert.defaultButtonKey = optionalText(defaultButtonKey);
    alert.alternateButtonKey = optionalText(alternateButtonKey);
    alert.informativeKey = optionalText(informativeKey);
    // Each argument is rendered alone through "%@", giving its plain text.
    for (const auto& argument : arguments) alert.arguments.push_back(formatWithArgs("%@", std::span(&argument, 1)));
    alert.messageText = messageKey ? LocalizedString(messageKey) : std::string();
    alert.defaultButtonTitle = defaultButtonKey ? LocalizedString(defaultButtonKey) : LocalizedString("OK");
    if (alternateButtonKey) alert.alternateButtonTitle = LocalizedString(alternateButtonKey);
    if (informativeKey) alert.informativeText = formatWithArgs(LocalizedString(informativeKey), arguments);
    alert.iconPath = productIcon();
    alert.escapeChoice = choiceThatChangesNothing(alert.defaultButtonKey, alert.alternateButtonKey);

    std::int32_t choice = 1;
    if (auto presenter = alertPresenter()) {
        choice = presenter->runModal(alert);
    } else {
        // With no presenter installed the alert is only logged, and the default choice 1 stands.
        logFormat("ShowAlert: %@: %@", alert.messageText, alert.informativeText.value_or(std::string()));
    }
    // Without an alternate button only the default button can be chosen.
    if (!alert.alternateButtonTitle) return 1;
    // Any answer other than 0 counts as the default button.
    return choice == 0 ? 0 : 1;
}

}  // namespace gw::platform
