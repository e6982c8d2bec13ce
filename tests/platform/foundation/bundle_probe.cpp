// Loaded from inside a bundle folder by bundle_test: reports what the code
// finds about its own bundle.
#include <string>

#include "glyphwright/platform/bundle.hpp"
#include "glyphwright/platform/strings_table.hpp"

extern "C" __attribute__((visibility("default"))) const char* gwBundleProbe() {
    static std::string report;
    auto bundle = gw::platform::Bundle::bundleContainingAddress(reinterpret_cast<const void*>(&gwBundleProbe));
    report = bundle ? bundle->bundlePath().string() + "|" + bundle->bundleIdentifier() + "|" +
                          gw::platform::LocalizedString("OK")
                    : std::string("none");
    return report.c_str();
}
