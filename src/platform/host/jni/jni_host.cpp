/*
 * Talks to the host activity through JNI. installJniHost starts or reuses the process's Java VM,
 * JniHost::create finds the player class and binds its native sendMessage, and the finished host
 * goes into the engine's HostLink. Outgoing calls fetch the current activity afresh, look the
 * member up by name and turn Java exceptions into HostError. Incoming messages run through
 * sendMessage to the queue of the engine in g_target. The VM pointer and that target each have a
 * mutex, because Java and game threads may use them at the same time.
 */
#include "platform/host/jni/jni_host.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/host/host_link.h"

namespace pm::jni {
namespace {

// Null until adoptVm or startEmbeddedVm sets it; until then env() gives null and host calls throw
// HostError.
JavaVM* g_vm = nullptr;
std::mutex g_vmMutex;

// The engine that messages from Java go to; Java threads may post while a host goes away.
std::mutex g_targetMutex;
// Null when no host is registered; messages that arrive then are dropped.
Engine* g_target = nullptr;

// Detaches, when the thread ends, a thread that the bridge attached.
struct Attachment {
  // Stays null on a thread that something else attached, so that thread is not detached here.
  JavaVM* vm = nullptr;
  ~Attachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local Attachment t_attachment;

// Frees a JNI local reference at the end of the scope. A native thread that never returns to Java
// would otherwise pile up locals until it detaches.
template <class T>
class Local {
 public:
  Local(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~Local() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;
  T get() const { return ref_; }
  void reset(T ref) {
    if (ref_) env_->DeleteLocalRef(ref_);
    ref_ = ref;
  }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  JNIEnv* env_;
  T ref_;
};

// A pending Java exception ends the call; it is cleared, and its toString() goes into the error
// (cut short: a host can make it as long as it likes).
void failIfThrown(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return;
  jthrowable thrown = env->ExceptionOccurred();
  // Has to come before the lookups below: JNI permits very few calls while an exception is
  // pending.
  env->ExceptionClear();
  std::string described;
  if (thrown) {
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    auto textObject = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // toString() can raise an exception of its own, which must not stay pending for the string
    // calls that follow.
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (textObject) {
      if (const char* chars = env->GetStringUTFChars(textObject, nullptr)) {
        described = std::string(chars).substr(0, 200);
        env->ReleaseStringUTFChars(textObject, chars);
      }
      env->DeleteLocalRef(textObject);
    }
    if (type) env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
  }
  throw HostError(described.empty() ? what : what + ": " + described);
}

// The player's current activity and its class, both locals. The class is declared first, so on
// every way out (a throw in the middle included) the activity is released first, then its class.
struct CurrentActivity {
  Local<jclass> type;
  Local<jobject> object;
  CurrentActivity(JNIEnv* e, jclass player) : type(e, nullptr), object(e, nullptr) {
    // JNI matches a field by name and exact declared type, so the player class must declare
    // currentActivity as plain Object, not as a subclass.
    jfieldID current = e->GetStaticFieldID(player, "currentActivity", "Ljava/lang/Object;");
    failIfThrown(e, "the player has no currentActivity");
    object.reset(e->GetStaticObjectField(player, current));
    if (!object) throw HostError("no current activity");
    type.reset(e->GetObjectClass(object.get()));
  }
};

// A null string, or one whose characters cannot be fetched, comes out as an empty string.
std::string text(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) {
    env->ExceptionClear();
    return {};
  }
  std::string out(chars);
  env->ReleaseStringUTFChars(s, chars);
  return out;
}

// Runs on whichever Java thread calls it. The strings are copied before the lock is taken; the
// lock is then held through the post, because ~JniHost takes it too and so cannot finish in the
// middle of one.
void JNICALL sendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring message) {
  HostMessage m{text(env, object), text(env, method), text(env, message)};
  std::lock_guard lock(g_targetMutex);
  if (g_target) g_target->hostMessages().post(std::move(m));
}

// FindClass wants slashes: "a.b.Player" becomes "a/b/Player".
std::string slashed(std::string name) {
  for (char& c : name) {
    if (c == '.') c = '/';
  }
  return name;
}

JNIEnv* requireEnv() {
  JNIEnv* e = env();
  if (!e) throw HostError("no Java VM");
  return e;
}

// libjvm is opened only when a VM is wanted, so the game starts on a machine without Java.
using CreateVmFunction = jint(JNICALL*)(JavaVM**, void**, void*);
// Tries the places in order and takes the first library that has the entry point, so JAVA_HOME
// wins over the built-in paths. That library is never closed, since the VM runs from it. `error`
// is set only when all places fail.
CreateVmFunction loadJvm(std::string& error) {
  std::vector<std::string> places;
  if (const char* home = std::getenv("JAVA_HOME"); home && *home)
    places.push_back(std::string(home) + "/lib/server/libjvm.so");
#ifdef PM_JVM_LIBRARY
  places.push_back(PM_JVM_LIBRARY);  // the one the game was built against
#endif
  places.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
  places.push_back("libjvm.so");
  for (const std::string& place : places) {
    if (void* lib = dlopen(place.c_str(), RTLD_NOW)) {
      if (void* create = dlsym(lib, "JNI_CreateJavaVM")) return reinterpret_cast<CreateVmFunction>(create);
    }
  }
  error = "no Java runtime found (install openjdk-17-jre-headless, or set JAVA_HOME)";
  return nullptr;
}

}  // namespace

void adoptVm(JavaVM* vm) {
  std::lock_guard lock(g_vmMutex);
  g_vm = vm;
}

// When a VM is already there, its class path and options stay as they are and `options` goes
// unused.
bool startEmbeddedVm(const VmOptions& options, std::string& error) {
  std::lock_guard lock(g_vmMutex);
  if (g_vm) return true;  // one VM per process: a later start shares it
  std::vector<std::string> texts = {"-Djava.class.path=" + options.classpath};
  texts.insert(texts.end(), options.options.begin(), options.options.end());
  std::vector<JavaVMOption> vmOptions;
  // The option entries point into the strings of `texts`, so `texts` must not grow after this loop
  // and must live until createVm returns.
  for (std::string& t : texts) vmOptions.push_back({t.data(), nullptr});
  if (options.vfprintfHook) {
    vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(options.vfprintfHook)});
  }
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_10;
  args.nOptions = static_cast<jint>(vmOptions.size());
  args.options = vmOptions.data();
  // An option the VM does not know makes createVm fail instead of being passed over.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  CreateVmFunction createVm = loadJvm(error);
  if (!createVm) return false;
  // Creating the VM also attaches the calling thread, so env() finds it attached and leaves its
  // t_attachment empty.
  jint rc = createVm(&vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) {
    error = "the Java VM could not be started (JNI error " + std::to_string(rc) + ")";
    return false;
  }
  g_vm = vm;
  return true;
}

JavaVM* vm() {
  std::lock_guard lock(g_vmMutex);
  return g_vm;
}

// A JNIEnv is valid only on its own thread, so fetch it here for each use instead of storing it. A
// detached thread is attached on first use and stays so until it ends.
JNIEnv* env() {
  JavaVM* v = vm();
  if (!v) return nullptr;
  JNIEnv* e = nullptr;
  jint rc = v->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
  if (rc == JNI_OK) return e;
  if (rc != JNI_EDETACHED) return nullptr;
  if (v->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
  t_attachment.vm = v;
  return e;
}

std::unique_ptr<JniHost> JniHost::create(Engine& engine, const std::string& playerClass, std::string& error) {
  JNIEnv* e = env();
  if (!e) {
    error = "no Java VM";
    return nullptr;
  }
  Local<jclass> local(e, e->FindClass(slashed(playerClass).c_str()));
  if (!local) {
    e->ExceptionClear();
    error = "no player class " + playerClass;
    return nullptr;
  }
  // The C++ function receives a jclass, which JNI passes to static methods, so Java has to declare
  // sendMessage static.
  JNINativeMethod natives[] = {
      {const_cast<char*>("sendMessage"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&sendMessage)}};
  if (e->RegisterNatives(local.get(), natives, 1) != JNI_OK) {
    e->ExceptionClear();
    error = "the player class " + playerClass + " declares no native sendMessage(String, String, String)";
    return nullptr;
  }
  // A local reference is tied to this thread and scope; the global one keeps player_ usable from
  // other threads until the destructor deletes it.
  auto player = static_cast<jclass>(e->NewGlobalRef(local.get()));
  return std::unique_ptr<JniHost>(new JniHost(engine, player));
}

JniHost::JniHost(Engine& engine, jclass player) : engine_(engine), player_(player) {
  std::lock_guard lock(g_targetMutex);
  g_target = &engine_;
}

// The target lock is released before env() takes g_vmMutex, so the two are not held together.
JniHost::~JniHost() {
  {
    std::lock_guard lock(g_targetMutex);
    if (g_target == &engine_) g_target = nullptr;
  }
  if (JNIEnv* e = env()) e->DeleteGlobalRef(player_);
}

// Whether `arg` is present picks the Java overload: an empty text still looks for the one that
// takes a String, and only nullopt looks for the one without parameters.
void JniHost::call(std::string_view method, std::optional<std::string_view> arg) {
  JNIEnv* e = requireEnv();
  std::string name(method);
  CurrentActivity activity(e, player_);
  jmethodID id = e->GetMethodID(activity.type.get(), name.c_str(), arg ? "(Ljava/lang/String;)V" : "()V");
  failIfThrown(e, "the activity has no method " + name);
  // A "host" event for each call that reaches a method, as the desktop host records them.
  nlohmann::json fields = {{"method", name}};
  if (arg) fields["arg"] = *arg;
  engine_.transcript().emit("host", name, fields);
  if (arg) {
    Local<jstring> a(e, e->NewStringUTF(std::string(*arg).c_str()));
    failIfThrown(e, "the argument of " + name + " cannot be passed");
    e->CallVoidMethod(activity.object.get(), id, a.get());
  } else {
    e->CallVoidMethod(activity.object.get(), id);
  }
  // The event is already out by now, so a method that throws still shows in the transcript.
  failIfThrown(e, "the activity's " + name + " raised an exception");
}

std::string JniHost::staticTextField(std::string_view field) {
  JNIEnv* e = requireEnv();
  std::string name(field);
  CurrentActivity activity(e, player_);
  jfieldID id = e->GetStaticFieldID(activity.type.get(), name.c_str(), "Ljava/lang/String;");
  failIfThrown(e, "the activity's class has no field " + name);
  Local<jstring> value(e, static_cast<jstring>(e->GetStaticObjectField(activity.type.get(), id)));
  // A null field is an error, while an empty string is returned as it is.
  if (!value) throw HostError("the field " + name + " holds nothing");
  return text(e, value.get());
}

}  // namespace pm::jni

namespace pm {

// On failure `error` says why and the HostLink keeps the host it had. A VM started on the way
// stays up, and the next attempt reuses it.
bool installJniHost(Engine& engine, const std::string& classpath, const std::string& playerClass,
                    std::string& error, const std::vector<std::string>& vmOptions) {
#ifdef PM_JNI_HOST_JAR
  const std::string defaultClasspath = PM_JNI_HOST_JAR;
#else
  const std::string defaultClasspath;
#endif
  jni::VmOptions options{classpath.empty() ? defaultClasspath : classpath, vmOptions};
  if (!jni::startEmbeddedVm(options, error)) return false;
  auto host = jni::JniHost::create(
      engine, playerClass.empty() ? "com.patrolmech.host.DesktopPlayer" : playerClass, error);
  if (!host) return false;
  engine.extension<HostLink>().install(std::move(host));
  return true;
}

}  // namespace pm
