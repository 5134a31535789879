#pragma once
// The copy path's marks, for Field::Store: whether the write is a copy, and the tests' guard against a
// window's write that goes around both the reader and the copy path.

#include "platform/data/Field.h"

namespace data::copy {

// Takes the mark CopyEntry leaves for the write it makes (false when none).
bool TakeMark();

// Whether the write in progress, whose OnValidate is running, is a copy.
class Writing {
 public:
  explicit Writing(bool copying);
  ~Writing();
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;

 private:
  bool previous_;
};

// In the tests (VELOR_ENTRY_GUARD set), ends the process naming the field and the call when window
// code writes a value into a field of a declared kind by neither the reader nor the copy path.
void Guard(const Field& field, const rtl::Variant& value, const WriteSite& site);

}  // namespace data::copy
