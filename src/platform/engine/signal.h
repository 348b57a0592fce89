// A typed signal that belongs to one engine (held by an engine extension or a component), so what
// one engine's content connects never runs on another. connect returns a Connection that
// disconnects when it is destroyed; emit calls the handlers in connection order, each guarded: a
// handler that throws is reported and counted as a scene error, and the next one still runs.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/engine_fwd.h"

namespace pm {

namespace detail {
// Engine::reportStepError, kept out of this header so that it stays light.
void reportHandlerError(Engine& engine, const Component* source, std::string_view where, std::string_view op,
                        const std::exception& e);
}  // namespace detail

// A handler's place on a signal; move-only. Destroying or disconnecting it takes the handler off;
// it is harmless after the signal is gone.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::function<void()> drop) : drop_(std::move(drop)) {}
  Connection(Connection&& other) noexcept : drop_(std::exchange(other.drop_, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      drop_ = std::exchange(other.drop_, nullptr);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  void disconnect() {
    if (auto drop = std::exchange(drop_, nullptr)) drop();
  }

 private:
  std::function<void()> drop_;
};

template <class... A>
class Signal {
 public:
  using Handler = std::function<void(A...)>;

  // `name` says where a failing handler was when no component emits ("ShooterEvents.killed").
  Signal(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection connect(Handler fn) {
    auto slot = std::make_shared<Slot>(Slot{std::move(fn)});
    slots_->push_back(slot);
    return Connection([list = std::weak_ptr<Slots>(slots_), weak = std::weak_ptr<Slot>(slot)] {
      auto slots = list.lock();
      auto s = weak.lock();
      if (!slots || !s) return;
      s->connected = false;
      std::erase(*slots, s);
    });
  }

  void emit(A... args) const { run(nullptr, "handler", args...); }
  // As emit, with a failing handler reported against the component that emits, as its `op`.
  void emitFrom(const Component& source, std::string_view op, A... args) const { run(&source, op, args...); }

  size_t connectionCount() const { return slots_->size(); }

 private:
  struct Slot {
    Handler fn;
    bool connected = true;
  };
  using Slots = std::vector<std::shared_ptr<Slot>>;

  void run(const Component* source, std::string_view op, A&... args) const {
    // Handlers connected during the emit wait for the next one; one disconnected is skipped.
    const Slots now = *slots_;
    for (const auto& slot : now) {
      if (!slot->connected) continue;
      try {
        slot->fn(args...);
      } catch (const std::exception& e) {
        detail::reportHandlerError(*engine_, source, name_, op, e);
      }
    }
  }

  Engine* engine_;
  std::string name_;
  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace pm
