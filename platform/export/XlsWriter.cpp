// XLS: a BIFF8 workbook of one worksheet in the "Workbook" stream of a compound document. Strings go
// to the shared string table as UTF-16 (or as Latin-1 when every character fits), numbers as RK when
// that keeps the double exact.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/export/AtomicFile.h"
#include "platform/export/CompoundFile.h"
#include "platform/export/SheetPlan.h"
#include "platform/rtl/Exceptions.h"

namespace xport {
namespace {

// The most data one BIFF8 record may carry, not counting its four bytes of type and length.
constexpr size_t kMaxRecordData = 8224;
constexpr uint16_t kFirstCustomFormat = 164;
constexpr uint16_t kFirstCellXf = 16;  // 0..14 style XFs, 15 the default cell XF
constexpr uint16_t kBoldFont = 5;      // font index 4 does not exist in BIFF

enum : uint16_t {
  rBOF = 0x0809, rEOF = 0x000A, rINTERFACEHDR = 0x00E1, rMMS = 0x00C1, rINTERFACEEND = 0x00E2,
  rCODEPAGE = 0x0042, rDSF = 0x0161, rTABID = 0x013D, rWINDOWPROTECT = 0x0019, rPROTECT = 0x0012,
  rPASSWORD = 0x0013, rBACKUP = 0x0040, rHIDEOBJ = 0x008D, rWINDOW1 = 0x003D, rDATEMODE = 0x0022,
  rPRECISION = 0x000E, rREFRESHALL = 0x01B7, rBOOKBOOL = 0x00DA, rFONT = 0x0031, rFORMAT = 0x041E,
  rXF = 0x00E0, rSTYLE = 0x0293, rUSESELFS = 0x0160, rBOUNDSHEET = 0x0085, rSST = 0x00FC,
  rCONTINUE = 0x003C, rEXTSST = 0x00FF, rCALCCOUNT = 0x000C, rCALCMODE = 0x000D, rREFMODE = 0x000F,
  rITERATION = 0x0011, rDELTA = 0x0010, rSAVERECALC = 0x005F, rPRINTHEADERS = 0x002A,
  rPRINTGRIDLINES = 0x002B, rGRIDSET = 0x0082, rGUTS = 0x0080, rDEFAULTROWHEIGHT = 0x0225,
  rWSBOOL = 0x0081, rDEFCOLWIDTH = 0x0055, rCOLINFO = 0x007D, rDIMENSIONS = 0x0200, rNUMBER = 0x0203,
  rRK = 0x027E, rLABELSST = 0x00FD, rBOOLERR = 0x0205, rWINDOW2 = 0x023E,
};

// A little-endian byte buffer that builds records in place. Begin writes the type and a zero
// length, the writers append the data, and End fills in the length. Only one record can be open at
// a time, because Begin overwrites start_. Rec16(rCALCCOUNT, 100) yields 0C 00 02 00 64 00.
class Biff {
 public:
  std::string bytes;

  void U8(uint8_t v) { bytes += static_cast<char>(v); }
  void U16(uint16_t v) { U8(v & 0xFF); U8(v >> 8); }
  void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
  void F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    U32(static_cast<uint32_t>(bits));
    U32(static_cast<uint32_t>(bits >> 32));
  }
  void Chars16(const std::u16string& s, size_t from, size_t count, bool compressed) {
    // Compressed characters lose their high byte, so callers may ask for it only when FitsLatin1
    // holds for the string.
    for (size_t i = from; i < from + count; ++i) compressed ? U8(static_cast<uint8_t>(s[i])) : U16(s[i]);
  }

  void Begin(uint16_t type) {
    U16(type);
    U16(0);
    start_ = bytes.size();
  }
  size_t Length() const { return bytes.size() - start_; }
  // Steps back over the type and length fields, which Begin writes just before start_.
  size_t RecordStart() const { return start_ - 4; }
  void End() {
    size_t len = Length();
    bytes[start_ - 2] = static_cast<char>(len & 0xFF);
    bytes[start_ - 1] = static_cast<char>(len >> 8);
  }
  // Small fixed records.
  void Rec16(uint16_t type, uint16_t v) { Begin(type); U16(v); End(); }

 private:
  size_t start_ = 0;
};

std::u16string Utf16(std::string_view utf8) {
  std::u16string s;
  detail::AppendUtf16(s, utf8);
  return s;
}

bool FitsLatin1(const std::u16string& s) {
  for (char16_t c : s)
    if (c > 0xFF) return false;
  return true;
}

// XLUnicodeString (16-bit count), always UTF-16.
void UnicodeString16(Biff& b, const std::u16string& s) {
  b.U16(static_cast<uint16_t>(s.size()));
  b.U8(1);
  b.Chars16(s, 0, s.size(), false);
}

// RK holds a 30-bit integer or the top 30 bits of a double, either optionally divided by 100; used
// only when the reader gets exactly the same double back.
bool EncodeRk(double v, uint32_t& rk) {
  // Repeats what a reader does with the value: bit 1 marks an integer, bit 0 a division by 100.
  // Each candidate is decoded again and accepted only if it gives back v.
  auto decode = [](uint32_t r) {
    double d;
    if (r & 2) {
      d = static_cast<double>(static_cast<int32_t>(r) >> 2);
    } else {
      uint64_t bits = static_cast<uint64_t>(r & ~3u) << 32;
      std::memcpy(&d, &bits, 8);
    }
    return (r & 1) ? d / 100 : d;
  };
  // Compares bits, not values, so that negative zero is kept: the integer form would return plain
  // zero and is rejected, and the double form then takes it.
  auto same = [](double a, double b) { return std::memcmp(&a, &b, 8) == 0; };
  // The first pass tries the value itself, the second a hundredfold. 0.1 is no integer and uses
  // too many bits as a double, but 0.1 * 100 is 10, stored as (10 << 2) | 2 | 1 = 43 and read back
  // as 10 / 100.
  for (int x100 = 0; x100 < 2; ++x100) {
    double w = x100 ? v * 100 : v;
    // The signed 30-bit range, -2^29 to 2^29 - 1; the range test also comes before the cast to
    // int32_t, which would be undefined for larger values.
    if (w >= -536870912.0 && w < 536870912.0 && w == std::floor(w)) {
      uint32_t r = (static_cast<uint32_t>(static_cast<int32_t>(w)) << 2) | 2u | static_cast<uint32_t>(x100);
      if (same(decode(r), v)) { rk = r; return true; }
    }
    uint64_t bits;
    std::memcpy(&bits, &w, 8);
    // Only the top 30 bits are stored, so the low 32 bits and the two below the kept ones, where
    // the flags go, must be zero.
    if ((bits & 0x3FFFFFFFFull) == 0) {
      uint32_t r = static_cast<uint32_t>(bits >> 32) | static_cast<uint32_t>(x100);
      if (same(decode(r), v)) { rk = r; return true; }
    }
  }
  return false;
}

// The shared string table, with CONTINUE records wherever a record would pass 8224 bytes, and the
// EXTSST index of every dsst-th string.
void WriteSst(Biff& b, const std::vector<std::u16string>& strings, uint32_t references) {
  // The step between indexed strings grows with the table but is at least 8: 10000 strings give
  // (10000 + 127) / 128 = 79, hence 127 index entries.
  const uint16_t dsst = static_cast<uint16_t>(std::max<size_t>(8, (strings.size() + 127) / 128));
  std::vector<std::pair<uint32_t, uint16_t>> buckets;
  b.Begin(rSST);
  // The first count is of the cells that refer to strings, the second of the distinct strings.
  b.U32(references);
  b.U32(static_cast<uint32_t>(strings.size()));
  for (size_t i = 0; i < strings.size(); ++i) {
    const std::u16string& s = strings[i];
    bool compressed = FitsLatin1(s);
    size_t charSize = compressed ? 1 : 2;
    // The count and flags never split from the first character.
    if (b.Length() + 3 + charSize > kMaxRecordData) {
      b.End();
      b.Begin(rCONTINUE);
    }
    // Taken after a possible switch to CONTINUE, so both positions point into the record where the
    // string really starts. The first is absolute, which holds only because this buffer begins the
    // stream; the second counts from the record's header, 4 + 8 = 12 for the first string.
    if (i % dsst == 0)
      buckets.emplace_back(static_cast<uint32_t>(b.bytes.size()),
                           static_cast<uint16_t>(b.bytes.size() - b.RecordStart()));
    b.U16(static_cast<uint16_t>(s.size()));
    b.U8(compressed ? 0 : 1);
    size_t done = 0;
    while (done < s.size()) {
      // Rounding down keeps a two-byte character from being split. A CONTINUE has 8223 bytes after
      // its flags, so 4111 such characters fit and the odd byte stays unused.
      size_t room = (kMaxRecordData - b.Length()) / charSize;
      if (room == 0) {
        // A string going on in the next record starts it with its flags again.
        b.End();
        b.Begin(rCONTINUE);
        b.U8(compressed ? 0 : 1);
        continue;
      }
      size_t n = std::min(room, s.size() - done);
      b.Chars16(s, done, n, compressed);
      done += n;
    }
  }
  b.End();
  b.Begin(rEXTSST);
  b.U16(dsst);
  for (auto [pos, offset] : buckets) {
    b.U32(pos);
    b.U16(offset);
    b.U16(0);
  }
  b.End();
}

// An XF has no number of its own: cells refer to it by its place among the XF records, so the
// order of calls decides its index.
void WriteXf(Biff& b, uint16_t font, uint16_t format, bool style, uint8_t align, uint8_t indent) {
  b.Begin(rXF);
  b.U16(font);
  b.U16(format);
  b.U16(style ? 0xFFF5 : 0x0001);  // locked; a style XF has no parent, a cell XF has style 0
  b.U8(static_cast<uint8_t>(align | (2 << 4)));  // vertical: bottom
  b.U8(0);
  b.U8(indent);
  b.U8(style ? 0x00 : 0xFC);  // a cell XF carries all its attributes itself
  b.U32(0);
  b.U32(0);
  b.U16(0x20C0);  // pattern colours: system foreground and background
  b.End();
}

uint8_t XfAlign(HAlign a) {
  switch (a) {
    case HAlign::Left: return 1;
    case HAlign::Center: return 2;
    case HAlign::Right: return 3;
    // General alignment leaves it to the spreadsheet to align by the type of value.
    default: return 0;
  }
}

// The kind tells which substream begins: 0x0005 for the workbook globals, 0x0010 for the
// worksheet.
void WriteBof(Biff& b, uint16_t kind) {
  b.Begin(rBOF);
  b.U16(0x0600);
  b.U16(kind);
  b.U16(0x0DBB);
  b.U16(0x07CC);
  b.U32(0);
  b.U32(6);
  b.End();
}

void WriteFont(Biff& b, bool bold) {
  b.Begin(rFONT);
  // Heights are in twentieths of a point.
  b.U16(200);  // 10 pt
  b.U16(bold ? 1 : 0);  // the bold bit older readers look at; the weight below rules
  b.U16(0x7FFF);
  b.U16(bold ? 700 : 400);
  b.U16(0);
  b.U8(0);
  b.U8(2);  // swiss
  b.U8(0);
  b.U8(0);
  // The length of the font name appended below, followed by a zero flag for one-byte characters; a
  // different name needs its own length here.
  b.U8(5);
  b.U8(0);
  b.bytes += "Arial";
  b.End();
}

}  // namespace

// Builds the whole stream in memory: the worksheet into ws, then the globals into g, then both
// joined with the globals in front. The limits are checked first and the file is opened last, so a
// sheet that is too large fails before anything reaches the disk.
void WriteXls(const Sheet& sheet, const std::string& path) {
  detail::CheckLimits(sheet, "XLS", kXlsMaxRows, kXlsMaxColumns);
  const size_t rows = sheet.FileRowCount();
  const size_t cols = sheet.FileColumnCount();

  // The sheet first: it decides the strings, formats and XFs the globals must declare.
  std::map<std::string, uint16_t> formats;
  // xfs finds a style already numbered; xfOrder keeps the styles in the order of their numbers for
  // writing the XF records.
  std::map<detail::Style, uint16_t> xfs;
  std::vector<detail::Style> xfOrder;
  std::unordered_map<std::string, uint32_t> sstIndex;
  std::vector<std::u16string> sst;
  uint32_t sstRefs = 0;
  // Gives the XF index for a style, numbering it at first use. The default style is always 15; the
  // first other style gets 16, the next 17.
  auto xfOf = [&](const detail::Style& style) -> uint16_t {
    if (style == detail::Style{}) return 15;
    auto it = xfs.find(style);
    if (it != xfs.end()) return it->second;
    // Styles that differ only in boldness or alignment share one format, so it is added once; the
    // first gets 164.
    if (style.NumFormat != "General" && !formats.count(style.NumFormat))
      formats.emplace(style.NumFormat, static_cast<uint16_t>(kFirstCustomFormat + formats.size()));
    auto xf = static_cast<uint16_t>(kFirstCellXf + xfOrder.size());
    xfs.emplace(style, xf);
    xfOrder.push_back(style);
    return xf;
  };

  Biff ws;
  WriteBof(ws, 0x0010);
  ws.Rec16(rCALCCOUNT, 100);
  ws.Rec16(rCALCMODE, 1);
  ws.Rec16(rREFMODE, 1);
  ws.Rec16(rITERATION, 0);
  ws.Begin(rDELTA); ws.F64(0.001); ws.End();
  ws.Rec16(rSAVERECALC, 1);
  ws.Rec16(rPRINTHEADERS, 0);
  ws.Rec16(rPRINTGRIDLINES, 0);
  ws.Rec16(rGRIDSET, 1);
  ws.Begin(rGUTS); ws.U32(0); ws.U32(0); ws.End();
  ws.Begin(rDEFAULTROWHEIGHT); ws.U16(0); ws.U16(255); ws.End();
  ws.Rec16(rWSBOOL, 0x04C1);
  ws.Rec16(rDEFCOLWIDTH, 8);
  for (size_t c = 0; c < sheet.Columns.size(); ++c) {
    double w = sheet.Columns[c].Width;
    // Without a COLINFO record the column keeps the default width.
    if (w <= 0) continue;
    ws.Begin(rCOLINFO);
    ws.U16(static_cast<uint16_t>(c));
    ws.U16(static_cast<uint16_t>(c));
    // Widths are in 1/256 of a character: 12.5 becomes 3200. The cap of 255 gives 65280, which
    // still fits the 16-bit field.
    ws.U16(static_cast<uint16_t>(std::lround(std::min(w, 255.0) * 256)));
    ws.U16(15);
    ws.U16(0);
    ws.U16(0);
    ws.End();
  }
  ws.Begin(rDIMENSIONS);
  ws.U32(0);
  // The ends are one past the last row and column, so the counts go in as they are; the starts are
  // zero.
  ws.U32(static_cast<uint32_t>(rows));
  ws.U16(0);
  ws.U16(static_cast<uint16_t>(cols));
  ws.U16(0);
  ws.End();

  detail::SheetPlanner planner(sheet);
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < cols; ++c) {
      detail::PlannedCell cell = planner.Plan(r, c);
      // Must come before any record is begun, since skipping the cell also skips the End below.
      if (cell.kind == detail::PlannedCell::None) continue;
      uint16_t xf = xfOf(cell.style);
      // Leaves the record open: each case appends its value and the End after the switch closes
      // it.
      auto cellHeader = [&](uint16_t type) {
        ws.Begin(type);
        ws.U16(static_cast<uint16_t>(r));
        ws.U16(static_cast<uint16_t>(c));
        ws.U16(xf);
      };
      switch (cell.kind) {
        case detail::PlannedCell::Number: {
          uint32_t rk;
          if (EncodeRk(cell.number, rk)) {
            cellHeader(rRK);
            ws.U32(rk);
          } else {
            cellHeader(rNUMBER);
            ws.F64(cell.number);
          }
          break;
        }
        case detail::PlannedCell::Text: {
          // The new index is used only if the text was not there yet. A text shown in two cells is
          // stored once but raises sstRefs twice.
          auto [it, added] = sstIndex.try_emplace(cell.text, static_cast<uint32_t>(sst.size()));
          if (added) sst.push_back(Utf16(cell.text));
          ++sstRefs;
          cellHeader(rLABELSST);
          ws.U32(it->second);
          break;
        }
        case detail::PlannedCell::Boolean:
          cellHeader(rBOOLERR);
          ws.U8(cell.boolean ? 1 : 0);
          // Zero marks the byte before it as a boolean and not an error code.
          ws.U8(0);
          break;
        case detail::PlannedCell::None:
          break;
      }
      ws.End();
    }
  }

  ws.Begin(rWINDOW2);
  ws.U16(0x06B6);  // grid, headers, zeros, outline symbols, selected, shown
  ws.U16(0);
  ws.U16(0);
  ws.U16(0x40);
  ws.U16(0);
  ws.U16(0);
  ws.U16(0);
  ws.U32(0);
  ws.End();
  ws.Begin(rEOF);
  ws.End();

  // Workbook globals.
  Biff g;
  WriteBof(g, 0x0005);
  g.Rec16(rINTERFACEHDR, 1200);
  g.Rec16(rMMS, 0);
  g.Begin(rINTERFACEEND); g.End();
  g.Rec16(rCODEPAGE, 1200);  // UTF-16
  g.Rec16(rDSF, 0);
  g.Rec16(rTABID, 1);
  g.Rec16(rWINDOWPROTECT, 0);
  g.Rec16(rPROTECT, 0);
  g.Rec16(rPASSWORD, 0);
  g.Rec16(rBACKUP, 0);
  g.Rec16(rHIDEOBJ, 0);
  g.Begin(rWINDOW1);
  g.U16(0);
  g.U16(0);
  g.U16(0x4000);
  g.U16(0x2000);
  g.U16(0x0038);
  g.U16(0);
  g.U16(0);
  g.U16(1);
  g.U16(600);
  g.End();
  g.Rec16(rDATEMODE, 0);  // 1900 dates: serial days since 1899-12-30
  g.Rec16(rPRECISION, 1);
  g.Rec16(rREFRESHALL, 0);
  g.Rec16(rBOOKBOOL, 0);
  // These four take font indexes 0 to 3. As index 4 is skipped, the fifth record is font 5, which
  // is kBoldFont.
  for (int i = 0; i < 4; ++i) WriteFont(g, false);
  WriteFont(g, true);
  // The map is sorted by text; sorting again by index writes the formats from 164 upwards.
  std::vector<std::pair<uint16_t, std::string>> formatList;
  for (const auto& [text, index] : formats) formatList.emplace_back(index, text);
  std::sort(formatList.begin(), formatList.end());
  for (const auto& [index, text] : formatList) {
    g.Begin(rFORMAT);
    g.U16(index);
    UnicodeString16(g, Utf16(text));
    g.End();
  }
  // The order of these three steps must match the indexes already stored in the cells: 0 to 14 for
  // the style XFs, 15 for the default and from 16 on the entries of xfOrder.
  for (int i = 0; i < 15; ++i) WriteXf(g, 0, 0, true, 0, 0);
  WriteXf(g, 0, 0, false, 0, 0);
  for (const detail::Style& s : xfOrder)
    WriteXf(g, s.Bold ? kBoldFont : 0, s.NumFormat == "General" ? 0 : formats.at(s.NumFormat), false,
            XfAlign(s.Align), static_cast<uint8_t>(s.Indent));
  g.Begin(rSTYLE);
  g.U16(0x8000);  // built-in "Normal" on XF 0
  g.U8(0);
  g.U8(0xFF);
  g.End();
  g.Rec16(rUSESELFS, 1);
  std::u16string name = Utf16(detail::SheetName(sheet.Name));
  g.Begin(rBOUNDSHEET);
  // The worksheet's position is unknown until the globals are complete, so a zero holds its place
  // and is filled in below.
  size_t sheetOffsetAt = g.bytes.size();
  g.U32(0);
  g.U8(0);
  g.U8(0);
  // One byte is enough for the length, as SheetName cuts the name to 31 units.
  g.U8(static_cast<uint8_t>(name.size()));
  g.U8(1);
  g.Chars16(name, 0, name.size(), false);
  g.End();
  WriteSst(g, sst, sstRefs);
  g.Begin(rEOF);
  g.End();

  // The worksheet follows directly after the globals, so their size is its offset. A size of 1500,
  // 0x05DC, is written as DC 05 00 00.
  uint32_t sheetOffset = static_cast<uint32_t>(g.bytes.size());
  for (int i = 0; i < 4; ++i) g.bytes[sheetOffsetAt + i] = static_cast<char>((sheetOffset >> (8 * i)) & 0xFF);
  g.bytes += ws.bytes;
  // The worksheet now exists in g as well; freeing this copy lowers the memory held while the file
  // is written.
  ws.bytes.clear();
  ws.bytes.shrink_to_fit();
  // Excel reads a Workbook stream only from regular sectors: never let it fall into the mini stream.
  if (g.bytes.size() < 4096) g.bytes.resize(4096, '\0');

  detail::AtomicFile file(path);
  detail::WriteCompoundFile(file, {{"Workbook", g.bytes}});
  // Comes last, so an exception while writing never reaches it.
  file.Commit();
}

void WriteSpreadsheet(const Sheet& sheet, const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  std::string ext;
  // A dot before the last slash belongs to a directory: "/data.v1/report" has no extension and is
  // refused. "Report.Xls" gives ".XLS".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    for (char c : path.substr(dot)) ext += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext == ".XLSX") WriteXlsx(sheet, path);
  else if (ext == ".XLS") WriteXls(sheet, path);
  else throw rtl::Exception("Extensão de arquivo não suportada!");
}

}  // namespace xport
