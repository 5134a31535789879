#pragma once
// Exception classes of the run-time layer. Everything the system raises derives from rtl::Exception,
// which is a std::exception so a host built elsewhere can still read the message.

#include <exception>
#include <string>

namespace rtl {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }
  // The technical text behind the message (the server's own words), "" when the message is all.
  const std::string& Details() const noexcept { return details_; }
  void SetDetails(std::string details) { details_ = std::move(details); }

 private:
  std::string message_;
  std::string details_;
};

// The silent abort: stops an operation without any message; the application object swallows it.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// A value that cannot be converted (text to number or date, variant to another kind, a non-digit...).
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A variant that cannot take the asked kind.
class EVariantError : public EConvertError {
 public:
  using EConvertError::EConvertError;
};

// Errors of the database layer that the layer itself detects (closed dataset, unknown field...).
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

// An error the database server reported. Message() is what a person is told: the layer's message for
// the error's class, or the server's own text when the class has none; Details() keeps the server's
// text. Neither ever holds the statement (statements may carry secrets). SqlState() is the
// five-character SQLSTATE.
class EDBEngineError : public EDatabaseError {
 public:
  EDBEngineError(std::string message, std::string sqlState, std::string details = {})
      : EDatabaseError(std::move(message)), sqlState_(std::move(sqlState)) {
    SetDetails(std::move(details));
  }
  const std::string& SqlState() const noexcept { return sqlState_; }

 private:
  std::string sqlState_;
};

// An input/output failure (file not found, cannot write).
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

[[noreturn]] inline void Abort() { throw EAbort(); }

}  // namespace rtl
