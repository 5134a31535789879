#pragma once
// An OLE2 compound document (version 3, 512-byte sectors) with streams in its root storage: the
// container of an XLS workbook. Streams shorter than 4096 bytes live in the mini stream; a FAT larger
// than the header's 109 entries goes on in DIFAT sectors.

#include <string>
#include <string_view>
#include <vector>

namespace xport::detail {

class AtomicFile;

struct CompoundStream {
  std::string Name;  // ASCII, at most 31 characters ("Workbook")
  std::string_view Data;
};

// Raises EInOutError (through the file) when the streams do not fit the format.
void WriteCompoundFile(AtomicFile& out, const std::vector<CompoundStream>& streams);

}  // namespace xport::detail
