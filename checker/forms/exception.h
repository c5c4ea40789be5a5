// The exception family of the form layer. Handlers of the program and of the
// layer catch `Exception` by reference; anything else thrown (std::bad_alloc,
// say) is "outside the family". The application's exception handler reports
// such an exception with a text it makes for it (TApplication::HandleException);
// the program's entry shows it as a box with an empty text (program_entry.h).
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
