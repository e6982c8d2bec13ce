#pragma once
// Plays a short sound file once. Where no audio device exists nothing plays
// and nothing fails.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gw::editor {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::filesystem::path& file) = 0;
};

// Records the files it was asked to play; plays nothing.
class RecordingSoundPlayer : public SoundPlayer {
public:
    void play(const std::filesystem::path& file) override { played.push_back(file); }
    std::vector<std::filesystem::path> played;
};

// The default player of the editor.
std::shared_ptr<SoundPlayer> makeSystemSoundPlayer();

}  // namespace gw::editor
