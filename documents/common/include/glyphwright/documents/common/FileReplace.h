#pragma once
// Writers replace a file whole: the bytes go to a temporary file in the same
// folder, renamed over the old file. A failure leaves the old file as it was
// and is reported as the platform's file-service code (never 0).
#include <cstdint>
#include <filesystem>
#include <span>

namespace gw::documents {

std::int32_t WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace gw::documents
