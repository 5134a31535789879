#pragma once
// The kinds and states shared by datasets, fields, parameters and update objects.

#include <cstdint>

namespace data {

// Field and parameter data types (the subset of the original engine's kinds this system uses).
enum class FieldType : uint8_t {
  Unknown,
  String,    // varchar / bpchar
  SmallInt,  // int2
  Integer,   // int4
  LargeInt,  // int8 (Int64 variant)
  Boolean,
  Float,     // Double variant; numeric keeps its exact server text too
  Currency,  // a parameter holding money
  BCD,       // numeric(p,s), 1 <= s <= 4, p <= 18: rtl::Currency exactly
  Date,      // date part only (parameters)
  Time,      // time of day
  DateTime,  // date / timestamp (orafce's oracle.date is timestamp(0))
  Memo,      // text: a blob kind holding text
  Blob,      // bytea
};

const char* FieldTypeName(FieldType type);  // "ftString", "ftInteger", ...
bool IsBlobType(FieldType type);            // Memo and Blob
bool IsNumberType(FieldType type);          // the whole and decimal types

enum class DataSetState : uint8_t { Inactive, Browse, Edit, Insert };

// Per-record state of cached updates.
enum class UpdateStatus : uint8_t { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind : uint8_t { Modify, Insert, Delete };
// What an OnUpdateRecord handler did with the record (starts as Fail).
enum class UpdateAction : uint8_t { Fail, Abort, Skip, Retry, Applied };

enum class ParamType : uint8_t { Unknown, Input, Output, InputOutput, Result };

// Locate options (bit set).
enum LocateOption : unsigned { loNone = 0, loCaseInsensitive = 1, loPartialKey = 2 };
using LocateOptions = unsigned;

// What a dataset tells its data sources and their links.
enum class DataEvent : uint8_t {
  FieldChange,      // info: the field
  RecordChange,     // info: the field, or null for the whole record
  DataSetChange,    // rows changed (open, refresh, cancel updates)
  DataSetScroll,    // the current record moved; info: distance
  LayoutChange,     // fields changed
  UpdateRecord,     // controls must write their pending text into the fields (before post)
  UpdateState,      // the dataset's state changed
  CheckBrowseMode,  // a post or cancel is coming
  ActiveChange,     // opened or closed
};

}  // namespace data
