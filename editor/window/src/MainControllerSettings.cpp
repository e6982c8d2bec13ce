// Settings, the options panel, the about sheet with its hidden animation,
// the report refresh and the help topics.
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <array>
#include <limits>

#include "AboutAnimation.hpp"
#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::editor {
namespace {

constexpr const char* kWebHost = "https://glyphwright.org";

// Clamps the stored count into the unsigned 32-bit range: -5 reads as 0, and 5,000,000,000 reads
// as 4,294,967,295.
std::uint32_t saveFileCount(const platform::Settings& settings) {
    const std::int64_t count = settings.value("SaveFileCount").toInt64();
    if (count < 0) return 0;
    return count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                             : static_cast<std::uint32_t>(count);
}

}  // namespace

// Maps a topic number to one of eight fixed addresses, in order. Any topic outside 0 to 7 gives an
// empty string.
std::string MainController::webTopicAddress(std::int32_t topic) {
    static const std::array<std::string, 8> addresses{
        std::string(kWebHost) + "/software/glyphwright",
        std::string(kWebHost) + "/software/glyphwright_support",
        std::string(kWebHost) + "/home",
        std::string(kWebHost) + "/home/support/developer",
        "https://developer.apple.com/documentation/UserExperience/index.html",
        "https://msdn.microsoft.com/en-us/library/ms997636.aspx",
        "https://msdn.microsoft.com/en-us/library/aa511258.aspx",
        "https://msdn.microsoft.com/en-us/library/aa511280.aspx",
    };
    // For example, topic 8 or -1 returns the empty string, and openWebTopic then opens nothing.
    if (topic < 0 || topic >= static_cast<std::int32_t>(addresses.size())) return {};
    return addresses[static_cast<std::size_t>(topic)];
}

void MainController::showOptions() {
    // The settings are saved when the panel opens, saved again by acceptOptions and reverted by
    // cancelOptions.
    settings_.save();
    outlets_.optionsPanel->exec();
}

void MainController::acceptOptions() {
    settings_.save();
    outlets_.optionsPanel->done(QDialog::Accepted);
    outlets_.optionsPanel->hide();
    outlets_.window->activateWindow();
    // The report is refreshed because its rules read the accepted options.
    updateReports();
}

void MainController::cancelOptions() {
    settings_.revert();
    outlets_.optionsPanel->done(QDialog::Rejected);
    outlets_.optionsPanel->hide();
    outlets_.window->activateWindow();
    // Images built with the discarded values are built again with the kept ones.
    updateResourceAll();
}

void MainController::showAbout() {
    const std::uint32_t count = saveFileCount(settings_);
    // Normally the sheet shows the number of files saved.
    if (!optionKeyHeld()) {
        outlets_.aboutCountTextField->setText(
            QString::fromStdString(platform::formatString(platform::LocalizedString("AboutCount"), count)));
    } else {
        // With the option key held it shows a pixel figure instead: a count of 3 gives 49152,
        // written in the user's locale with no decimals, for example "49,152" in English. The
        // animation's buonaPasqua runs only in this case.
        const double pixels = static_cast<double>(count) * 16384.0;
        const std::string text = QLocale().toString(pixels, 'f', 0).toStdString();
        outlets_.aboutCountTextField->setText(
            QString::fromStdString(platform::formatString(platform::LocalizedString("AboutPixels"), text)));
        aboutAnimation_->buonaPasqua();
    }
    outlets_.aboutPanel->open();
}

void MainController::acceptAbout() {
    // 1 is the Accepted result; the panel is then hidden, the main window is brought forward and
    // the animation's ciaoConiglio runs.
    outlets_.aboutPanel->done(1);
    outlets_.aboutPanel->hide();
    outlets_.window->activateWindow();
    aboutAnimation_->ciaoConiglio();
}

void MainController::updateReports() { refreshReport(); }

void MainController::openWebTopic() {
    // A missing setting falls back to -1, which maps to no address.
    const std::string address = webTopicAddress(settings_.intValue("InterfaceWebTopic", -1));
    if (!address.empty()) workspace_->openURL(address);
}

}  // namespace gw::editor
