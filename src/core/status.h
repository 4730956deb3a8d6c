// How the engine reports: an Error names what went wrong, the file and the
// field it concerns; a Status is success or one Error; an Expected<T> is a
// value or one Error. Notices are the messages a step leaves for the user
// in the order they arose; the app layer shows them (the engine shows
// nothing itself). Texts are cp932.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vaultra {

enum class MsgKind { kInfo, kWarning, kError };

struct Error {
  std::string message;  // the whole text as the user reads it
  std::string file;     // the file it concerns; empty when none
  std::string field;    // the field, line or column; empty when none
};

// Success, or the error that stopped a step.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error e) : error_(std::move(e)) {}  // NOLINT: an Error converts to a failed Status
  static Status Fail(std::string message, std::string file = {}, std::string field = {}) {
    return Status(Error{std::move(message), std::move(file), std::move(field)});
  }
  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  // Only when !ok().
  const Error& error() const { return *error_; }
  // The message; empty on success (for the callers that still pass texts).
  const std::string& message() const {
    static const std::string kNone;
    return error_ ? error_->message : kNone;
  }

 private:
  std::optional<Error> error_;
};

// A value, or the error that kept the step from producing one.
template <typename T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : v_(std::move(value)) {}  // NOLINT: a value converts
  Expected(Error e) : v_(std::move(e)) {}      // NOLINT: so does an error
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // Only when !ok().
  const Error& error() const { return std::get<1>(v_); }
  Status status() const { return ok() ? Status() : Status(error()); }

 private:
  std::variant<T, Error> v_;
};

// A message left for the user.
struct Notice {
  MsgKind kind = MsgKind::kInfo;
  std::string text;
};
using Notices = std::vector<Notice>;

// A list of messages as it is shown: one entry per distinct problem (texts
// that differ only in the line number they start with, "12 行目: ...", are
// one problem, told at its first line with the count of its repeats), at
// most max_entries entries and a last one that counts the rest (cp932).
std::vector<std::string> BoundedMessages(const std::vector<std::string>& texts,
                                         std::size_t max_entries = 40);

}  // namespace vaultra
