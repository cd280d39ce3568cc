#pragma once
// The errors the toolkit raises where it checks its arguments. Each kind is
// its own type so that a caller can catch exactly the failure it expects;
// what() says what went wrong and with which value.

#include <stdexcept>
#include <string>

namespace Generic {

// A number does not fit the type it is converted to.
class OverflowError : public std::overflow_error {
  public:
    using std::overflow_error::overflow_error;
};

// A division by a number whose mantissa is zero.
class DivisionByZeroError : public std::domain_error {
  public:
    using std::domain_error::domain_error;
};

// An argument that is missing or of a kind the operation does not take.
class InvalidArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A text that does not read as the number it should hold, or a display
// pattern with a feature that is not supported.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An index outside the items it refers to.
class IndexError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

}  // namespace Generic
