#pragma once
// Turns a component's member function into a handler of remote calls that checks the count
// and the types of the received arguments before it calls anything. A handler whose last
// parameter is a MessageInfo gets the call's sender and send time there.

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/message_info.h"
#include "net/remote_args.h"
#include "net/wire/value.h"

namespace bs::net {

// Runs the handler with the arguments; returns an empty text when it ran, else why it did not.
using RemoteInvoker =
    std::function<std::string(const std::vector<wire::Value>&, const MessageInfo&)>;

namespace detail {

template <class... A>
constexpr bool WantsInfo() {
  if constexpr (sizeof...(A) == 0) {
    return false;
  } else {
    using Last = std::tuple_element_t<sizeof...(A) - 1, std::tuple<std::decay_t<A>...>>;
    return std::is_same_v<Last, MessageInfo>;
  }
}

template <class Params, std::size_t... I>
std::string CheckTypes(const std::vector<wire::Value>& args, std::index_sequence<I...>) {
  std::string problem;
  auto check = [&](std::size_t index, wire::ValueType wanted) {
    if (!problem.empty()) return;
    wire::ValueType got = wire::TypeOf(args[index]);
    if (got != wanted) {
      problem = "argument " + std::to_string(index + 1) + " is " + wire::ValueTypeName(got) +
                ", the handler takes " + wire::ValueTypeName(wanted);
    }
  };
  (check(I, RemoteArg<std::tuple_element_t<I, Params>>::kType), ...);
  (void)check;
  return problem;
}

template <class T>
decltype(auto) Arg(const std::vector<wire::Value>& args, const MessageInfo& info,
                   std::size_t index) {
  if constexpr (std::is_same_v<T, MessageInfo>) {
    (void)args;
    (void)index;
    return (info);
  } else {
    (void)info;
    return RemoteArg<T>::From(args[index]);
  }
}

}  // namespace detail

template <class C, class B, class... A>
RemoteInvoker MakeRemoteInvoker(C* component, void (B::*method)(A...)) {
  static_assert(std::is_base_of_v<B, C>, "the handler must be a member of the component");
  constexpr bool kWantsInfo = detail::WantsInfo<A...>();
  constexpr std::size_t kArgs = sizeof...(A) - (kWantsInfo ? 1 : 0);
  using Params = std::tuple<std::decay_t<A>...>;
  return [component, method](const std::vector<wire::Value>& args,
                             const MessageInfo& info) -> std::string {
    if (args.size() != kArgs) {
      return "got " + std::to_string(args.size()) + " arguments, the handler takes " +
             std::to_string(kArgs);
    }
    std::string problem = detail::CheckTypes<Params>(args, std::make_index_sequence<kArgs>{});
    if (!problem.empty()) return problem;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (component->*method)(detail::Arg<std::decay_t<A>>(args, info, I)...);
    }
    (std::index_sequence_for<A...>{});
    return {};
  };
}

}  // namespace bs::net
