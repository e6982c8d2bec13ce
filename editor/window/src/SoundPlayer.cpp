/*
 * Plays an AIFF file through the default audio output. Each play first stops any current sound,
 * then reads and parses the file, builds a 16-bit integer format from the sound's rounded sample
 * rate and channel count, and streams the samples from an owned byte array through a read-only
 * buffer into an audio sink. Any failed step returns quietly with nothing playing.
 * makeSystemSoundPlayer hands this player out as a shared pointer.
 */
#include "glyphwright/editor/window/SoundPlayer.hpp"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <cmath>

#include "glyphwright/editor/core/AiffSound.hpp"
#include "glyphwright/platform/file_contents.hpp"

namespace gw::editor {
namespace {

// Plays through the default audio output; where there is none, or it cannot
// take the sound's format, nothing plays.
class AudioOutputSoundPlayer : public SoundPlayer {
public:
    void play(const std::filesystem::path& file) override {
        stop();
        // The read is capped at two bytes per allowed sample plus 4096 bytes for the rest of the
        // file.
        const auto bytes = platform::readFileContents(file, kMaximumSoundSamples * 2 + 4096);
        if (!bytes) return;
        const auto sound = parseAiff(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        if (!sound) return;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return;
        QAudioFormat format;
        // The parsed rate is rounded to the nearest whole number, for example 22254.5454 becomes
        // 22255.
        format.setSampleRate(static_cast<int>(std::lround(sound->sampleRate)));
        format.setChannelCount(sound->channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) return;
        // The samples are copied into a member because the buffer reads from it for the whole time
        // the sound plays.
        pcm_ = QByteArray(reinterpret_cast<const char*>(sound->samples.data()),
                          static_cast<qsizetype>(sound->samples.size() * sizeof(std::int16_t)));
        buffer_ = std::make_unique<QBuffer>(&pcm_);
        buffer_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->start(buffer_.get());
    }

    ~AudioOutputSoundPlayer() override { stop(); }

private:
    // The sink is stopped and released before the buffer it reads from.
    void stop() {
        if (sink_) sink_->stop();
        sink_.reset();
        buffer_.reset();
    }

    // Declared before buffer_ and sink_, so it is destroyed after both.
    QByteArray pcm_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace

std::shared_ptr<SoundPlayer> makeSystemSoundPlayer() { return std::make_shared<AudioOutputSoundPlayer>(); }

}  // namespace gw::editor
