#include "glyphwright/editor/window/SoundPlayer.hpp"

namespace gw::editor {
namespace {

// Until audio output is wired, sounds are silent.
class SilentSoundPlayer : public SoundPlayer {
public:
    void play(const std::filesystem::path&) override {}
};

}  // namespace

std::shared_ptr<SoundPlayer> makeSystemSoundPlayer() { return std::make_shared<SilentSoundPlayer>(); }

}  // namespace gw::editor
