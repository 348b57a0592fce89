// Plays sounds from a scene object: engine hum, siren, shots. With no sound device the null
// backend records every sound that starts (on the source and as an "audio" transcript event),
// and a sound lasts its clip's length on the real clock, so pausing the game does not cut it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace pm {

class AudioSource : public Component {
  PM_COMPONENT(AudioSource)
 public:
  std::shared_ptr<AudioClip> clip;
  bool mute = false;  // a muted source still plays, silently
  bool loop = false;
  bool playOnAwake = false;  // starts `clip` each time it is switched on (music, the city's bed)
  // Heard from where its object is: quieter with distance from the listener, panned to its side.
  // Off for sources on UI objects, whose position means nothing.
  bool spatial = false;
  // The level of what Play started, 0..1, followed at once (a fade is the caller's, frame by frame).
  float volume = 1;

  // Starts `clip` from the beginning, also when it is already playing. Plays nothing without a
  // clip or while the object is inactive or the component disabled.
  void Play();
  // Ends the clip and any one-shots.
  void Stop();
  // Plays `shot` once over whatever is playing, at `volume` (0..1) of its level; same rules as Play.
  void PlayOneShot(std::shared_ptr<AudioClip> shot, float volume = 1);
  // The clip until its length has passed (forever when looping or of unknown length), or a one-shot.
  bool isPlaying() const;

  // Names of the clips that started here, in order.
  const std::vector<std::string>& played() const { return played_; }

  // A sound as a mixer sees it. Every start gets a new serial, so playing again is a new sound.
  struct Sound {
    std::shared_ptr<AudioClip> clip;
    double startedAt = 0;  // real clock
    uint64_t serial = 0;
    float volume = 1;
  };
  // What Play started, kept after its length has passed; no clip after Stop.
  const Sound& current() const { return current_; }
  // One-shots since the last Stop. Each is dropped a few seconds after its length has passed.
  const std::vector<Sound>& oneShots() const { return oneShots_; }

  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void OnDisable() override { Stop(); }

 private:
  bool canPlay() const;
  void record(const AudioClip& c, bool oneShot);
  void announce(const Sound& s, bool oneShot);

  Sound current_;
  double oneShotsEnd_ = 0;
  std::vector<Sound> oneShots_;
  uint64_t serial_ = 0;
  std::vector<std::string> played_;
};

}  // namespace pm
