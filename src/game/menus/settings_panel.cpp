/*
 * Changes player settings by button and shows their current values as text. Each button method
 * reads a value from the PlayerPrefs extension, works out the new one and hands it to the setter.
 * The buttons never touch the labels: Update reads every setting again and rewrites those whose
 * text differs. The panel keeps no copy of a setting, so PlayerPrefs stays the one source for both
 * directions.
 */
#include "game/menus/settings_panel.h"

#include <string>

#include "game/player_prefs.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(SettingsPanel, ::pm::Component, [](auto& c) {
  c.op("Open", &SettingsPanel::Open);
  c.op("Close", &SettingsPanel::Close);
  c.op("VolumeDown", &SettingsPanel::VolumeDown);
  c.op("VolumeUp", &SettingsPanel::VolumeUp);
  c.op("MusicDown", &SettingsPanel::MusicDown);
  c.op("MusicUp", &SettingsPanel::MusicUp);
  c.op("ToggleMute", &SettingsPanel::ToggleMute);
  c.op("NextScheme", &SettingsPanel::NextScheme);
  c.op("TiltDown", &SettingsPanel::TiltDown);
  c.op("TiltUp", &SettingsPanel::TiltUp);
  c.op("LookDown", &SettingsPanel::LookDown);
  c.op("LookUp", &SettingsPanel::LookUp);
  c.op("AssistDown", &SettingsPanel::AssistDown);
  c.op("AssistUp", &SettingsPanel::AssistUp);
  c.op("ShakeDown", &SettingsPanel::ShakeDown);
  c.op("ShakeUp", &SettingsPanel::ShakeUp);
  c.op("ToggleDetail", &SettingsPanel::ToggleDetail);
  c.op("RenderScaleDown", &SettingsPanel::RenderScaleDown);
  c.op("RenderScaleUp", &SettingsPanel::RenderScaleUp);
})

namespace {
// Fetched anew for each use, so no reference to the extension is stored in the panel.
PlayerPrefs& prefs(Component& c) {
  return c.engine().extension<PlayerPrefs>();
}
void show(const Ref<Text>& t, const std::string& s) {
  // An unbound label is skipped, and an unchanged one is not set again, which matters because
  // Update comes here for every label on every frame.
  if (t && t->text() != s) t->setText(s);
}
std::string percent(int v) {
  return std::to_string(v) + "%";
}
}  // namespace

// Scheme 1 is tilt and 2 the steering wheel; 0 and any other number fall through to the left and
// right buttons.
const char* SettingsPanel::schemeCaption(int s) {
  return s == 1 ? "重力感应" : s == 2 ? "方向盘" : "左右按钮";
}

void SettingsPanel::Update() {
  const PlayerPrefs& p = prefs(*this);
  // The two volumes are shown as bare numbers, the sensitivities and the render scale with a
  // percent sign: 50 reads "50" here and "50%" there.
  show(volume, std::to_string(p.volume));
  show(music, std::to_string(p.musicVolume));
  // The label tells whether mute is on, not whether sound is on.
  show(mute, p.muted ? "开" : "关");
  show(scheme, schemeCaption(p.scheme));
  show(tilt, percent(p.tiltSensitivity));
  show(look, percent(p.lookSensitivity));
  // For aim assist and shake a value of 0 reads as off instead of "0%".
  show(assist, p.aimAssist == 0 ? "关" : percent(p.aimAssist));
  show(shake, p.shake == 0 ? "关" : percent(p.shake));
  show(detail, p.lowDetail ? "低" : "高");
  show(renderScale, percent(p.renderScale));
}

void SettingsPanel::Open() {
  // The labels are filled before the panel appears, so it does not open with old text.
  Update();
  panel->setActive(true);
}
void SettingsPanel::Close() {
  panel->setActive(false);
}
void SettingsPanel::VolumeDown() {
  // No range is checked here or in the other step methods, so any limit has to come from the
  // PlayerPrefs setters.
  prefs(*this).setVolume(prefs(*this).volume - PlayerPrefs::kVolumeStep);
}
void SettingsPanel::VolumeUp() {
  prefs(*this).setVolume(prefs(*this).volume + PlayerPrefs::kVolumeStep);
}
void SettingsPanel::MusicDown() {
  prefs(*this).setMusicVolume(prefs(*this).musicVolume - PlayerPrefs::kVolumeStep);
}
void SettingsPanel::MusicUp() {
  prefs(*this).setMusicVolume(prefs(*this).musicVolume + PlayerPrefs::kVolumeStep);
}
void SettingsPanel::ToggleMute() {
  prefs(*this).setMuted(!prefs(*this).muted);
}
void SettingsPanel::NextScheme() {
  // The remainder makes the choice go round: 0, 1, 2, then 0 again. A fourth scheme would need a
  // new divisor here and a caption in schemeCaption.
  prefs(*this).setScheme((prefs(*this).scheme + 1) % 3);
}
void SettingsPanel::TiltDown() {
  prefs(*this).setTiltSensitivity(prefs(*this).tiltSensitivity - PlayerPrefs::kSensitivityStep);
}
void SettingsPanel::TiltUp() {
  prefs(*this).setTiltSensitivity(prefs(*this).tiltSensitivity + PlayerPrefs::kSensitivityStep);
}
void SettingsPanel::LookDown() {
  prefs(*this).setLookSensitivity(prefs(*this).lookSensitivity - PlayerPrefs::kSensitivityStep);
}
void SettingsPanel::LookUp() {
  prefs(*this).setLookSensitivity(prefs(*this).lookSensitivity + PlayerPrefs::kSensitivityStep);
}
void SettingsPanel::AssistDown() {
  prefs(*this).setAimAssist(prefs(*this).aimAssist - PlayerPrefs::kFeelStep);
}
void SettingsPanel::AssistUp() {
  prefs(*this).setAimAssist(prefs(*this).aimAssist + PlayerPrefs::kFeelStep);
}
void SettingsPanel::ShakeDown() {
  prefs(*this).setShake(prefs(*this).shake - PlayerPrefs::kFeelStep);
}
void SettingsPanel::ShakeUp() {
  prefs(*this).setShake(prefs(*this).shake + PlayerPrefs::kFeelStep);
}
void SettingsPanel::ToggleDetail() {
  prefs(*this).setLowDetail(!prefs(*this).lowDetail);
}
void SettingsPanel::RenderScaleDown() {
  prefs(*this).setRenderScale(prefs(*this).renderScale - PlayerPrefs::kRenderScaleStep);
}
void SettingsPanel::RenderScaleUp() {
  prefs(*this).setRenderScale(prefs(*this).renderScale + PlayerPrefs::kRenderScaleStep);
}

}  // namespace pm
