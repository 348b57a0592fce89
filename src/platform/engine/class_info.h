// Per-class descriptions of components: the class name and its operations by name. This is the
// one registry that deferred calls, host messages, button bindings and the scenario runner use.
#pragma once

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

using OperationFn = std::function<void(Component&, std::span<const Value>)>;

struct Operation {
  std::string name;
  size_t arity = 0;
  OperationFn call;
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  std::vector<Operation> operations;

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
    constexpr size_t n = sizeof...(A);
    info_.operations.push_back(
        {name, n, [fn, name](Component& c, std::span<const Value> args) {
           if (args.size() != n) {
             throw SceneError("operation " + name + " takes " + std::to_string(n) + " argument(s), got " +
                              std::to_string(args.size()));
           }
           detail::callWith<T, F, A...>(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
         }});
  }
  ClassInfo& info_;
};

}  // namespace pm

// In the class body: declares the class description of a component class.
#define PM_COMPONENT(Class)                                                       \
 public:                                                                          \
  static const ::pm::ClassInfo& staticClassInfo();                                \
  const ::pm::ClassInfo& classInfo() const override { return staticClassInfo(); } \
                                                                                  \
 private:

// In one source file: defines it, with a function that adds the operations.
// Example: PM_DEFINE_COMPONENT(Timer, ::pm::Component, [](auto& c) { c.op("CountDown", &Timer::CountDown); })
#define PM_DEFINE_COMPONENT(Class, Base, describe)                     \
  const ::pm::ClassInfo& Class::staticClassInfo() {                    \
    static const ::pm::ClassInfo info = [] {                           \
      ::pm::ClassInfo i;                                               \
      i.name = #Class;                                                 \
      i.base = &Base::staticClassInfo();                               \
      ::pm::ClassBuilder<Class> b(i);                                  \
      describe(b);                                                     \
      return i;                                                        \
    }();                                                               \
    return info;                                                       \
  }
