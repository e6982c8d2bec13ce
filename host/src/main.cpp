// gwhost: runs a filter plug-in on an image file as the layer.
#include <cstdio>
#include <string>
#include <vector>

#include "glyphwright/host/command_line.hpp"
#include "glyphwright/host/filter_host.hpp"
#include "glyphwright/host/plugin_library.hpp"
#include "glyphwright/host/rgba_image.hpp"

namespace {

// Exit codes are 1 for a bad argument, an unreadable input or a failed write, 2 when the plug-in
// cannot be loaded, and 3 when it reports a problem. A cancelled filter still ends with 0.
enum ExitCode { kSuccess = 0, kBadInput = 1, kPluginNotLoaded = 2, kPluginFailed = 3 };

// Writes the problem to standard error after "gwhost: " and hands the code back, so each error
// path ends in a single return.
int fail(int code, const std::string& problem) {
    std::fputs(("gwhost: " + problem + "\n").c_str(), stderr);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace gw::host;
    std::string problem;
    const auto command = ParseHostCommand(std::vector<std::string>(argv + 1, argv + argc), &problem);
    if (!command) return fail(kBadInput, problem + "\n" + kUsage);
    if (command->help) {
        std::fputs(kUsage, stdout);
        return kSuccess;
    }

    // The output path is checked before any image is read or plug-in loaded, so a bad path fails
    // before work is done. With the about request nothing is written, so the path is not checked.
    if (command->output && !command->about) {
        if (ImageError error = CheckOutputPath(*command->output); !error.empty()) return fail(kBadInput, error);
    }
    RgbaImage layer;
    // The image is read unless the about request comes without one; in that case the layer stays
    // empty.
    if (!command->about || !command->image.empty()) {
        if (ImageError error = ReadRgbaImage(command->image, &layer); !error.empty()) return fail(kBadInput, error);
    }
    std::optional<GreyImage> selection;
    if (command->selection) {
        selection.emplace();
        if (ImageError error = ReadGreyImage(*command->selection, &*selection); !error.empty()) {
            return fail(kBadInput, error);
        }
        // A selection must match the layer pixel for pixel.
        if (selection->width != layer.width || selection->height != layer.height) {
            return fail(kBadInput, "the selection '" + command->selection->string() + "' is not the size of the image");
        }
        // A selection with empty bounds is refused here, before the plug-in is loaded.
        const VRect bounds = SelectionBounds(*selection);
        if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
            return fail(kBadInput, "the selection '" + command->selection->string() + "' selects no pixel");
        }
    }

    const auto plugin = PluginLibrary::Open(command->plugin, &problem);
    if (!plugin) return fail(kPluginNotLoaded, problem);

    HostSettings settings;
    settings.version = command->version;
    settings.layerName = command->image.stem().string();
    settings.dialog = command->dialog;
    // The layer and selection are moved into the host, so neither may be used below.
    FilterHost host(std::move(layer), std::move(selection), settings);

    const RunOutcome outcome = command->about ? host.About(plugin->entryPoint()) : host.Run(plugin->entryPoint());
    // Whatever ends a run without an image, the output file stays as it was.
    const std::string kept =
        command->output && !command->about ? "; '" + command->output->string() + "' is not written" : "";
    // Failure is tested before cancellation, so a run that both failed and cancelled exits with 3.
    if (!outcome.ok()) return fail(kPluginFailed, "the plug-in's " + outcome.problem + kept);
    if (outcome.cancelled) {
        // The user's choice, as in any host: the layer stays as it was.
        std::fputs(("gwhost: the filter was cancelled" + kept + "\n").c_str(), stdout);
        return kSuccess;
    }
    // An image is written only after a successful, uncancelled Run, taken from the host.
    if (command->output && !command->about) {
        if (ImageError error = WriteRgbaImage(*command->output, host.TakeOutput()); !error.empty()) {
            return fail(kBadInput, error);
        }
    }
    return kSuccess;
}
