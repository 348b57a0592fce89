/*
 * Records the sound of an engine run to a WAV file, reads the file back and measures it. The
 * recorder is attached to the engine when it is built and gathers sound as frames run; finish() or
 * its destructor completes the file. A path that cannot be opened shows up in error() and does not
 * stop the run.
 */
#include "platform/audio/audio_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "support/sound_analysis.h"

namespace pm::test {
namespace {

TEST(AudioRecorderTest, WritesAsMuchSoundAsTheRunLastedAtItsFixedFrame) {
  auto file = std::filesystem::temp_directory_path() / "pm-recorder-test.wav";
  Engine engine;
  AudioSource& src = engine.createObject("Speaker").addComponent<AudioSource>();
  {
    // The inner scope matters: the file is complete only once the recorder is destroyed, and it is
    // read right after.
    AudioRecorder recorder(engine, file.string());
    ASSERT_EQ(recorder.error(), "");
    // 30 silent frames make 0.5 s, and the 60 frames after Play() add 1 s, so the file must hold
    // 1.5 s.
    for (int i = 0; i < 30; ++i) engine.runFrame(1.0 / 60);
    src.clip = AudioClip::create("Siren1", 3.0);
    src.loop = true;
    src.Play();
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0 / 60);
  }  // finished by its destructor
  std::optional<Wav> wav = readWav(file.string());
  // Removed before the checks, so that a failing one leaves no file behind.
  std::filesystem::remove(file);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->rate, kAudioRate);
  EXPECT_EQ(wav->channels, 2);
  EXPECT_EQ(wav->left.size(), static_cast<size_t>(1.5 * kAudioRate));
  // The window ends at 0.45 s, just short of the start at 0.5 s. The next one opens at 0.6 s, when
  // the siren has had 0.1 s to come up.
  EXPECT_EQ(rms(wav->mono(0, 0.45)), 0) << "silence until the siren starts";
  EXPECT_GT(rms(wav->mono(0.6, 1.5)), 0.02);
}

TEST(AudioRecorderTest, AFileThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  Engine engine;
  AudioRecorder recorder(engine, "/nonexistent-dir/out.wav");
  EXPECT_NE(recorder.error().find("cannot write /nonexistent-dir/out.wav"), std::string::npos);
  engine.runFrame(1.0 / 60);
  // finish() hands back the error from opening the file, even after a frame has run in between.
  EXPECT_EQ(recorder.finish(), recorder.error());
}

}  // namespace
}  // namespace pm::test
