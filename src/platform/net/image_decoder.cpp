/*
 * A queue of decode jobs shared by the thread that runs the input hook and one worker. decode()
 * appends a job, work() decodes the first one not yet started with the lock released, and
 * deliver() takes finished jobs off the front and completes their Pendings. mutex_ guards the
 * queue, the jobs' flags and stopping_. In the web build no worker starts, and deliver() does the
 * decoding itself.
 */
#include "platform/net/image_decoder.h"

#include <algorithm>
#include <span>
#include <vector>

namespace pm {

struct ImageDecoder::Job {
  std::string bytes;
  std::string name;
  int maxSide = 0;
  size_t maxBytes = 0;
  bool started = false;
  bool done = false;
  DecodedImage result;
  Pending<DecodedImage> pending;
};

ImageDecoder::ImageDecoder(Engine& engine) : engine_(engine) {
  hook_ = engine_.addHook(Engine::Hook::Input, [this](double) { deliver(engine_.config().headless); });
}

ImageDecoder::~ImageDecoder() {
  engine_.removeHook(hook_);
  {
    // Set under the lock, so the worker cannot miss the wake-up between testing stopping_ and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  // A decode already running is finished first; jobs not started are dropped with their Pendings
  // uncompleted.
  if (worker_.joinable()) worker_.join();
}

Pending<DecodedImage> ImageDecoder::decode(std::string bytes, std::string name, int maxSide,
                                           size_t maxBytes) {
  auto job = std::make_shared<Job>();
  job->bytes = std::move(bytes);
  job->name = std::move(name);
  job->maxSide = maxSide;
  job->maxBytes = maxBytes;
  // Copied out now, because the job itself is moved into the queue below.
  Pending<DecodedImage> pending = job->pending;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
#ifndef __EMSCRIPTEN__
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
#endif
  }
  queued_.notify_one();
  return pending;
}

size_t ImageDecoder::inFlight() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void ImageDecoder::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto next = std::find_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j->started; });
    if (stopping_) return;
    if (next == jobs_.end()) {
      queued_.wait(lock);
      continue;
    }
    // A shared copy, not the iterator: once the lock is released, decode() may push to the deque,
    // which invalidates iterators.
    std::shared_ptr<Job> job = *next;
    job->started = true;
    lock.unlock();
    // Only the worker touches a started job's bytes and result until it is marked done.
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(job->bytes.data()), job->bytes.size());
    DecodedImage result = decodeImage(bytes, job->name, job->maxSide, job->maxBytes);
    lock.lock();
    job->result = std::move(result);
    job->done = true;
    finished_.notify_all();
  }
}

void ImageDecoder::deliver(bool waitForAll) {
#ifdef __EMSCRIPTEN__
  // A page has one thread: pictures decode here, in the input step, one a frame unless all are due.
  for (auto& job : jobs_) {
    if (job->done) continue;
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(job->bytes.data()), job->bytes.size());
    job->result = decodeImage(bytes, job->name, job->maxSide, job->maxBytes);
    job->started = job->done = true;
    if (!waitForAll) break;
  }
#endif
  std::vector<std::shared_ptr<Job>> ready;
  {
    std::unique_lock lock(mutex_);
    if (waitForAll) {
      // An empty queue passes at once.
      finished_.wait(lock, [this] {
        return std::all_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->done; });
      });
    }
    while (!jobs_.empty() && jobs_.front()->done) {
      ready.push_back(std::move(jobs_.front()));
      jobs_.pop_front();
    }
  }
  // Completed after the lock is released, so code that runs from here can call decode() or
  // inFlight(), which take the same mutex.
  for (auto& job : ready) job->pending.complete(std::move(job->result));
}

}  // namespace pm
