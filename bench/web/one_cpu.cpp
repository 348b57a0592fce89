// What the render bench asks of the CPUs, in a page: its libc has no CPU affinity, and the bench
// (like the game) runs on the page's one thread.
#include <sched.h>

#include <bit>
#include <cstring>

extern "C" int sched_getaffinity(pid_t, size_t size, cpu_set_t* set) {
  std::memset(set, 0, size);
  CPU_SET(0, set);
  return 0;
}

extern "C" int __sched_cpucount(size_t size, const cpu_set_t* set) {
  int n = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(set);
  for (size_t i = 0; i < size; ++i) n += std::popcount(static_cast<unsigned>(bytes[i]));
  return n;
}
