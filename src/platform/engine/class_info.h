// Per-class descriptions of components: the class name and its operations by name. This is the
// one registry that deferred calls, host messages, button bindings and the scenario runner use.
#pragma once

#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/value.h"

namespace pm {

class Component;

// An operation by name. Deferred calls keep a pointer to it and call it every time they fall due,
// so the call is a plain function pointer over the stored member pointer, not a std::function.
struct Operation {
  using Thunk = void (*)(const Operation&, Component&, std::span<const Value>);

  std::string name;
  size_t arity = 0;
  Thunk thunk = nullptr;
  alignas(void*) unsigned char method[2 * sizeof(void*)] = {};  // the member pointer, by bytes

  // Throws SceneError when the number of arguments is not the operation's.
  void call(Component& c, std::span<const Value> args) const { thunk(*this, c, args); }
};

// A class-wide handle (a static Ref field) that may name a component of the class: cleared when
// that component is destroyed, so it never outlives the component or its engine.
struct ClassWideField {
  void* field;
  void (*release)(void* field, const Component& dying);
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  std::vector<Operation> operations;
  std::vector<ClassWideField> classWide;

  // Looks the operation up on this class and its bases.
  const Operation* find(std::string_view op) const {
    for (const ClassInfo* c = this; c; c = c->base) {
      for (const Operation& o : c->operations) {
        if (o.name == op) return &o;
      }
    }
    return nullptr;
  }
  bool isA(std::string_view className) const {
    for (const ClassInfo* c = this; c; c = c->base) {
      if (c->name == className) return true;
    }
    return false;
  }
};

namespace detail {
template <class T>
using Param = std::remove_cvref_t<T>;

template <class C, class F, class... A, size_t... I>
void callWith(C& self, F fn, [[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>) {
  (self.*fn)(fromValue<Param<A>>(args[I])...);
}
}  // namespace detail

// Builds the description of component class T.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // The class-wide handle `field` (a Ref to this class) lets go of a component of it that dies.
  template <class H>
  ClassBuilder& classWide(H& field) {
    info_.classWide.push_back({&field, [](void* f, const auto& dying) {
                                 H& handle = *static_cast<H*>(f);
                                 if (handle.id() == dying.id() && handle.engine() == &dying.engine())
                                   handle = {};
                               }});
    return *this;
  }

  template <class R, class... A>
  ClassBuilder& op(std::string name, R (T::*fn)(A...)) {
    add(std::move(name), fn, static_cast<std::tuple<A...>*>(nullptr));
    return *this;
  }
  template <class R, class... A>
  ClassBuilder& op(std::string name, R (T::*fn)(A...) const) {
    add(std::move(name), fn, static_cast<std::tuple<A...>*>(nullptr));
    return *this;
  }

 private:
  template <class F, class... A>
  void add(std::string name, F fn, std::tuple<A...>*) {
    Operation o;
    o.name = std::move(name);
    o.arity = sizeof...(A);
    static_assert(sizeof(F) <= sizeof(o.method) && std::is_trivially_copyable_v<F>);
    std::memcpy(o.method, &fn, sizeof(F));
    o.thunk = [](const Operation& self, Component& c, std::span<const Value> args) {
      constexpr size_t n = sizeof...(A);
      if (args.size() != n) {
        throw SceneError("operation " + self.name + " takes " + std::to_string(n) + " argument(s), got " +
                         std::to_string(args.size()));
      }
      F f;
      std::memcpy(&f, self.method, sizeof(F));
      detail::callWith<T, F, A...>(static_cast<T&>(c), f, args, std::index_sequence_for<A...>{});
    };
    info_.operations.push_back(std::move(o));
  }
  ClassInfo& info_;
};

namespace detail {
// Out of line and cold, so classInfo(), called on every Invoke, is a guard test and a return.
template <class T, class D>
[[gnu::noinline, gnu::cold]] ClassInfo describeClass(const char* name, const ClassInfo* base, D describe) {
  ClassInfo i;
  i.name = name;
  i.base = base;
  ClassBuilder<T> b(i);
  describe(b);
  return i;
}
}  // namespace detail

}  // namespace pm

// In the class body: declares the class description of a component class.
#define PM_COMPONENT(Class)                           \
 public:                                              \
  static const ::pm::ClassInfo& staticClassInfo();    \
  const ::pm::ClassInfo& classInfo() const override { \
    return staticClassInfo();                         \
  }                                                   \
                                                      \
 private:

// In one source file: defines it, with a function that adds the operations.
// Example: PM_DEFINE_COMPONENT(Timer, ::pm::Component, [](auto& c) { c.op("CountDown", &Timer::CountDown); })
#define PM_DEFINE_COMPONENT(Class, Base, describe)                                      \
  const ::pm::ClassInfo& Class::staticClassInfo() {                                     \
    static const ::pm::ClassInfo info =                                                 \
        ::pm::detail::describeClass<Class>(#Class, &Base::staticClassInfo(), describe); \
    return info;                                                                        \
  }
