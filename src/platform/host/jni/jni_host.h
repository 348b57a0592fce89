// The host activity over JNI: the Android build's bridge, and on desktop the same bridge against a
// Java host in an embedded JVM. A target of its own, patrolmech_jni, over the platform layer: it
// needs jni.h (libjvm is opened at run time), and builds only where a JDK is found.
#pragma once

#include <jni.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/host/host_activity.h"

namespace pm::jni {

// Which Java VM the bridge uses. Android: the VM handed to JNI_OnLoad. Desktop: one embedded VM,
// created once per process (the JVM cannot be created twice).
void adoptVm(JavaVM* vm);
struct VmOptions {
  std::string classpath;
  std::vector<std::string> options;  // further JVM options, e.g. "-Xcheck:jni", "-Dname=value"
  jint(JNICALL* vfprintfHook)(FILE*, const char*, va_list) = nullptr;  // the JVM's own output
};
bool startEmbeddedVm(const VmOptions& options, std::string& error);
JavaVM* vm();
// The calling thread's environment; a thread the VM does not know is attached (and detached again
// when the thread ends). Null without a VM.
JNIEnv* env();

// The host activity as the engine's player class exposes it: `currentActivity`, a static field of
// type Object. Calls run on the calling thread; every failure is a HostError with the Java
// exception cleared.
class JniHost : public HostActivity {
 public:
  // playerClass in either form, "a.b.Player" or "a/b/Player". Registers the player's native
  // `sendMessage(String, String, String)`, whose messages go to this engine's host messages.
  static std::unique_ptr<JniHost> create(Engine& engine, const std::string& playerClass, std::string& error);
  ~JniHost() override;
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  void call(std::string_view method, std::optional<std::string_view> arg) override;
  std::string staticTextField(std::string_view field) override;

 private:
  JniHost(Engine& engine, jclass player);
  Engine& engine_;
  jclass player_;  // a global reference: on Android, FindClass from the game's threads cannot see app classes
};

}  // namespace pm::jni

namespace pm {

// Desktop `--host jni`: starts the embedded JVM on `classpath` (empty: the Java host built with the
// game) and installs the bridge to `playerClass` (empty: that host's player). Returns false with
// `error` set when the JVM or the class cannot be had; the engine's host is then left as it was.
bool installJniHost(Engine& engine, const std::string& classpath, const std::string& playerClass,
                    std::string& error, const std::vector<std::string>& vmOptions = {});

}  // namespace pm
