// The exception family of the form layer. Handlers of the program and of the
// layer catch `Exception` by reference; anything else thrown (std::bad_alloc,
// say) is "outside the family" and is reported without a message of its own.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
 public:
  // `message` is text in the system's ANSI code page.
  explicit Exception(std::string message) : Message(std::move(message)) {}

  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};
