// Routines: C++20 coroutines started on a component. A routine waits for game seconds, real
// seconds, the next frame or an asynchronous result, and resumes on the main thread in the
// routine step of a frame. Routines stop when their component's object is deactivated or destroyed.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/coroutine_compat.h"
#include "platform/engine/handle.h"

namespace pm {

class Routine {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    Id id;  // the engine's record of this routine, set when started
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Handle to a running routine, for stopping it.
struct RoutineRef {
  Id id;
  explicit operator bool() const { return bool(id); }
};

namespace detail {
enum class WaitClock { Game, Real, NextFrame };
void suspendRoutine(Routine::Handle h, WaitClock clock, double seconds);
void parkRoutine(Routine::Handle h);  // waits for a wake-up by `wakeRoutine`
void wakeRoutine(Engine* engine, Id routine);
}  // namespace detail

// co_await WaitSeconds{1.0}: one second of game time (stands still at time scale 0).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, detail::WaitClock::Game, seconds); }
  void await_resume() const noexcept {}
};

// co_await WaitRealSeconds{0.1}: real time, runs while the game is frozen.
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, detail::WaitClock::Real, seconds); }
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: the routine step of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, detail::WaitClock::NextFrame, 0); }
  void await_resume() const noexcept {}
};

// An asynchronous result produced on the main thread (an HTTP reply, say). A routine that awaits
// it resumes in the routine step of the frame in which it was completed.
template <class T>
class Pending {
  struct State {
    std::optional<T> value;
    Engine* engine = nullptr;
    Id waiter;
  };

 public:
  Pending() : state_(std::make_shared<State>()) {}

  bool done() const { return state_->value.has_value(); }
  void complete(T value) {
    if (state_->value) return;
    state_->value = std::move(value);
    if (state_->waiter) detail::wakeRoutine(state_->engine, std::exchange(state_->waiter, {}));
  }

  bool await_ready() const noexcept { return done(); }
  void await_suspend(Routine::Handle h) const {
    state_->engine = h.promise().engine;
    state_->waiter = h.promise().id;
    detail::parkRoutine(h);
  }
  T await_resume() const { return *state_->value; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace pm
