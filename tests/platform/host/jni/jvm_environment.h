// The embedded JVM of the JNI tests, started once per process with -Xcheck:jni; everything the JVM
// itself prints (its check warnings included) is kept for the tests to inspect.
#pragma once

#include <jni.h>

#include <string>

namespace pm::test {

JNIEnv* testEnv();
std::string jvmOutput();
void clearJvmOutput();

// Small helpers over the test classes.
jclass findClass(const char* name);           // a local reference; the caller deletes it
void setActivity(const char* activityClass);  // null: no activity
void setStaticText(const char* cls, const char* field, const char* value);  // value null: field null
void setStaticLong(const char* cls, const char* field, jlong value);
std::string takeRecordedCalls();
int pendingAnswers();
// The JNI local references alive in the VM (all threads), counted through JVMTI's heap roots.
int liveLocalRefs();

}  // namespace pm::test
