// Pictures decoded off the main thread: a large icon must never stall a frame. A routine awaits
//   DecodedImage d = co_await engine().extension<ImageDecoder>().decode(std::move(bytes), name);
// and resumes in the frame after the worker finished. Headless runs stay repeatable the way the
// HTTP client keeps them: a frame that begins with decodes pending waits for them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/net/image_decode.h"

namespace pm {

class ImageDecoder : public EngineExtension {
 public:
  explicit ImageDecoder(Engine& engine);
  ~ImageDecoder() override;
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // Decodes as decodeImage() does, on a worker thread; results arrive in the order asked.
  Pending<DecodedImage> decode(std::string bytes, std::string name, int maxSide = 4096,
                               size_t maxBytes = kImageMaxBytes);
  size_t inFlight() const;

 private:
  struct Job;
  void work();
  void deliver(bool waitForAll);

  Engine& engine_;
  int hook_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable queued_, finished_;
  std::deque<std::shared_ptr<Job>> jobs_;  // in the order asked; the worker takes the first not started
  bool stopping_ = false;
  std::thread worker_;  // started with the first picture
};

}  // namespace pm
