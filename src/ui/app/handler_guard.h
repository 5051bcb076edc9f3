// The boundary of every window handler. Qt does not promise to carry a C++
// exception through its own frames, so an error that escapes a slot, a timer
// or an event handler is caught right where Qt called us and sent to the
// error report; the program then goes on. `Application::notify` stays as the
// last net behind this.
#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "ui/errors/exception_handler.h"

namespace pexo::ui {

// Runs `handler`; an error that leaves it goes to the error report.
template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
  try {
    std::invoke(std::forward<Handler>(handler));
  } catch (...) {
    ReportCurrentException();
  }
}

// A slot that runs `handler` inside `RunGuarded`. The call operator accepts
// exactly the arguments the handler takes, so Qt drops the signal's extra ones.
template <class Handler>
struct GuardedHandler {
  Handler handler;
  template <class... Args>
    requires std::invocable<const Handler&, Args...>
  void operator()(Args&&... args) const {
    RunGuarded([&] { std::invoke(handler, std::forward<Args>(args)...); });
  }
};

// For `connect(sender, &Signal, this, Guarded([this] { ... }))`.
template <class Handler>
GuardedHandler<Handler> Guarded(Handler handler) {
  return {std::move(handler)};
}

// For `connect(sender, &Signal, this, Guarded(this, &Window::Handler))`.
template <class Object, class Base, class... Params>
auto Guarded(Object* object, void (Base::*method)(Params...)) {
  return Guarded([object, method](Params... params) { (object->*method)(params...); });
}

}  // namespace pexo::ui
