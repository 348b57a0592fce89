/*
 * Starts one JVM for the whole test process and gives the tests short helpers for driving its Java
 * test classes. The global environment brings the VM up before the first test, and the helpers
 * then work through the JNI environment they get from testEnv. Text printed by the VM goes through
 * a hook into a string shared under a mutex. The helpers delete the local references they create,
 * so that the reference count taken through JVMTI reflects the code under test.
 */
#include "jvm_environment.h"

#include <gtest/gtest.h>
#include <jvmti.h>

#include <cstdarg>
#include <mutex>

#include "platform/host/jni/jni_host.h"

namespace pm::test {
namespace {

// The VM may print from threads of its own while a test reads or clears the text, so access to
// g_output goes through this lock.
std::mutex g_outputMutex;
std::string g_output;

jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
  char buffer[4096];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  std::lock_guard lock(g_outputMutex);
  // vsnprintf returns the length the full text would have had, so the count is capped: of 5000
  // characters 4095 are kept, the last byte being the terminator. A negative result, an encoding
  // error, adds nothing.
  g_output.append(buffer, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
  return n;
}

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    jni::VmOptions options{std::string(PM_HOST_TEST_JAR) + ":" + PM_HOST_JAR,
                           {"-Xcheck:jni", "-Dpatrolmech.channel=OPPO", "-Dpatrolmech.rewardDelayMs=100"},
                           &captureOutput};
    ASSERT_TRUE(jni::startEmbeddedVm(options, error)) << error;
  }
};

// The helpers' own Java calls must not throw; the check also keeps -Xcheck:jni content.
void noException(JNIEnv* e) {
  if (e->ExceptionCheck()) {
    // Described before it is cleared, as afterwards there is nothing left to print.
    e->ExceptionDescribe();
    e->ExceptionClear();
    ADD_FAILURE() << "a Java exception in a test helper";
  }
}

}  // namespace

JNIEnv* testEnv() {
  return jni::env();
}

std::string jvmOutput() {
  std::lock_guard lock(g_outputMutex);
  return g_output;
}

void clearJvmOutput() {
  std::lock_guard lock(g_outputMutex);
  g_output.clear();
}

jclass findClass(const char* name) {
  jclass c = testEnv()->FindClass(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

void setActivity(const char* activityClass) {
  JNIEnv* e = testEnv();
  jclass player = findClass("com/patrolmech/hosttest/TestPlayer");
  jobject activity = nullptr;
  if (activityClass) {
    jclass cls = findClass(activityClass);
    activity = e->NewObject(cls, e->GetMethodID(cls, "<init>", "()V"));
    noException(e);
    e->DeleteLocalRef(cls);
  }
  e->SetStaticObjectField(player, e->GetStaticFieldID(player, "currentActivity", "Ljava/lang/Object;"),
                          activity);
  // The static field now keeps the object alive, so the local reference can go. With a null class
  // name the field was set to null and there is nothing to delete.
  if (activity) e->DeleteLocalRef(activity);
  e->DeleteLocalRef(player);
}

void setStaticText(const char* clsName, const char* field, const char* value) {
  JNIEnv* e = testEnv();
  jclass cls = findClass(clsName);
  jstring v = value ? e->NewStringUTF(value) : nullptr;
  e->SetStaticObjectField(cls, e->GetStaticFieldID(cls, field, "Ljava/lang/String;"), v);
  if (v) e->DeleteLocalRef(v);
  e->DeleteLocalRef(cls);
}

void setStaticLong(const char* clsName, const char* field, jlong value) {
  JNIEnv* e = testEnv();
  jclass cls = findClass(clsName);
  e->SetStaticLongField(cls, e->GetStaticFieldID(cls, field, "J"), value);
  e->DeleteLocalRef(cls);
}

std::string takeRecordedCalls() {
  JNIEnv* e = testEnv();
  jclass cls = findClass("com/patrolmech/hosttest/RecordingActivity");
  auto s = static_cast<jstring>(
      e->CallStaticObjectMethod(cls, e->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;")));
  noException(e);
  const char* chars = e->GetStringUTFChars(s, nullptr);
  // Copied before the release, after which the characters may no longer be read.
  std::string out(chars);
  e->ReleaseStringUTFChars(s, chars);
  e->DeleteLocalRef(s);
  e->DeleteLocalRef(cls);
  return out;
}

int pendingAnswers() {
  JNIEnv* e = testEnv();
  jclass cls = findClass("com/patrolmech/hosttest/RecordingActivity");
  jint n = e->CallStaticIntMethod(cls, e->GetStaticMethodID(cls, "pendingAnswers", "()I"));
  noException(e);
  e->DeleteLocalRef(cls);
  return n;
}

int liveLocalRefs() {
  jvmtiEnv* ti = nullptr;
  // Asking for a JVMTI version gives a JVMTI environment in place of a JNI one; it is disposed of
  // below, as the count is taken many times.
  if (jni::vm()->GetEnv(reinterpret_cast<void**>(&ti), JVMTI_VERSION_1_2) != JNI_OK) {
    ADD_FAILURE() << "no JVMTI";
    return -1;
  }
  jvmtiCapabilities caps{};
  // FollowReferences needs this capability even though nothing is tagged here.
  caps.can_tag_objects = 1;
  EXPECT_EQ(ti->AddCapabilities(&caps), JVMTI_ERROR_NONE);
  jvmtiHeapCallbacks callbacks{};
  // JVMTI takes a plain function pointer, so the lambda captures nothing and the counter travels
  // through the user data pointer.
  callbacks.heap_reference_callback = [](jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong,
                                         jlong, jlong, jlong*, jlong*, jint, void* count) -> jint {
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++*static_cast<int*>(count);
    return 0;  // the roots are enough
  };
  int count = 0;
  // With no starting object given, the walk begins at the heap roots, and JNI local references are
  // among them.
  EXPECT_EQ(ti->FollowReferences(0, nullptr, nullptr, &callbacks, &count), JVMTI_ERROR_NONE);
  ti->DisposeEnvironment();
  return count;
}

}  // namespace pm::test

// Has its own main because the environment must be registered before the tests run; GoogleTest
// takes ownership of it and deletes it.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new pm::test::JvmEnvironment);
  return RUN_ALL_TESTS();
}
