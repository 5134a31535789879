// Sheets written as XLSX and XLS and read back by openpyxl and xlrd, cell by cell.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "ReadBack.h"
#include "platform/export/AtomicFile.h"
#include "platform/export/Sheet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

namespace {

using exporttest::Book;
using exporttest::Cells;
using exporttest::Expected;
using exporttest::TempDir;
using xport::Cell;
using xport::RowKind;
using xport::Sheet;

// One output format under test. kind serves as the file extension, as the reader's name for
// ReadBook and as the suffix of the test name; xlsx tells ExpectCells which format it compares and
// switches on the checks that only the XLS container has.
struct Writer {
  const char* kind;
  std::function<void(const Sheet&, const std::string&)> write;
  bool xlsx;
};

const Writer kWriters[] = {{"xlsx", xport::WriteXlsx, true}, {"xls", xport::WriteXls, false}};

// GoogleTest finds this overload by argument lookup and shows the short kind in failure messages;
// the std::function member has no readable form of its own.
void PrintTo(const Writer& w, std::ostream* os) { *os << w.kind; }

std::string WriterName(const ::testing::TestParamInfo<Writer>& info) { return info.param.kind; }

Expected Num(double v, std::string format = "General", bool exact = true) {
  return Expected{'n', v, "", std::move(format), exact};
}
Expected Date(double v, std::string format) { return Expected{'d', v, "", std::move(format), true}; }
// Only type, value and format are set here. Builder fills in bold and alignment later, because
// they depend on the row and column the cell lands in.
Expected Text(std::string s) { return Expected{'s', 0, std::move(s), "General", true}; }
Expected Bool(bool b) { return Expected{'b', b ? 1.0 : 0.0, "", "General", true}; }

// Builds a sheet and, beside it, what every cell must read back as.
struct Builder {
  Sheet sheet;
  Cells expected;

  // Indexes the string by the enum's value, so HAlign must stay numbered General, Left, Center,
  // Right from 0; another order would silently change every expected alignment.
  static char Letter(xport::HAlign a) { return "glcr"[static_cast<int>(a)]; }

  // Adds a column and, if it has a caption, the bold header cell expected in file row 0. Columns
  // must come before the cells, since Put reads their alignment. Captioned columns need
  // sheet.Header on: without a header, row 0 belongs to the first data row.
  void Column(std::string caption, std::string format = "", double width = 0,
              xport::HAlign align = xport::HAlign::General, xport::HAlign headerAlign = xport::HAlign::Center) {
    int col = static_cast<int>(sheet.Columns.size());
    if (!caption.empty()) {
      Expected e = Text(caption);
      e.bold = true;
      e.align = Letter(headerAlign);
      expected[{0, col}] = e;
    }
    // The caption is moved only now, after the expectation has taken its copy.
    sheet.Columns.push_back({std::move(caption), width, align, headerAlign, std::move(format)});
  }
  xport::Row& Row(RowKind kind = RowKind::Data) { return sheet.AddRow(kind); }
  // File row of the last row added, counted from 0. With a header the first added row gives 1 - 0
  // = 1; without one it gives 1 - 1 = 0. Before any row is added the result means nothing.
  int FileRow() const { return static_cast<int>(sheet.Rows.size()) - (sheet.Header ? 0 : 1); }
  // Puts the cell at 'col' of the last row; without an expectation it must read back as nothing.
  void Put(size_t col, Cell cell) {
    auto& cells = sheet.Rows.back().Cells;
    // Columns skipped on the way to col become default cells, which are expected to read back as
    // nothing. Row() must have been called first, or Rows.back() has no row to return.
    if (cells.size() <= col) cells.resize(col + 1);
    cells[col] = std::move(cell);
  }
  // Data cells take their column's alignment; group rows are left-aligned; group and footer rows bold.
  void Put(size_t col, Cell cell, Expected e) {
    // Stores the cell through the overload above, then completes the expectation from the row's
    // kind and the column. Text in column 0, which is right-aligned, is thus expected as 'l' in a
    // group row but 'r' in a data or footer row; a cell past the last column gets 'g'.
    Put(col, std::move(cell));
    RowKind kind = sheet.Rows.back().Kind;
    e.bold = kind != RowKind::Data;
    e.align = kind == RowKind::Group ? 'l' : col < sheet.Columns.size() ? Letter(sheet.Columns[col].Align) : 'g';
    expected[{FileRow(), static_cast<int>(col)}] = std::move(e);
  }
};

// The date counts whole days and the time is a fraction of a day, so their sum is one value: noon
// adds 0.5.
rtl::TDateTime At(int y, int m, int d, int hh = 0, int nn = 0, int ss = 0, int ms = 0) {
  return rtl::EncodeDate(y, m, d) + rtl::EncodeTime(hh, nn, ss, ms);
}

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Sheet shared by the read-back, refusal-to-write and extension tests. Each row holds edge cases
// of one or more cell types, and every Put with an expectation states what both formats must give
// back, so one list serves XLSX and XLS alike.
Builder SampleSheet() {
  Builder b;
  b.sheet.Name = "Títulos: 2024/01 [DDA] com nome muito longo";
  b.Column("Código", "0", 8, xport::HAlign::Right);
  b.Column("Descrição", "", 40, xport::HAlign::Left, xport::HAlign::Left);
  b.Column("Valor", "##,###,##0.00", 14, xport::HAlign::Right, xport::HAlign::Right);
  b.Column("Emissão", "dd/mm/yyyy", 0, xport::HAlign::Center, xport::HAlign::General);
  b.Column("Registro", "dd/mm/yyyy hh:nn:ss");
  b.Column("Fator", "0.0000");
  b.Column("Ativo");
  b.Column("Lançado");
  b.Column("");  // no caption, no format

  const std::string money = "#,##0.00", dmy = "dd/mm/yyyy", stamp = "dd/mm/yyyy hh:mm:ss";

  b.Row();
  b.Put(0, Cell::Integer(1), Num(1, "0"));
  b.Put(1, Cell::Text("Ação de cobrança: çãé ÇÃÉ õü"), Text("Ação de cobrança: çãé ÇÃÉ õü"));
  // FromRaw counts ten-thousandths: 12345600 / 10000 = 1234.56.
  b.Put(2, Cell::Money(rtl::Currency::FromRaw(12345600)), Num(1234.56, money));
  b.Put(3, Cell::Date(At(2024, 1, 15)), Date(At(2024, 1, 15), dmy));
  b.Put(4, Cell::Date(At(2024, 1, 15, 13, 45, 30)), Date(At(2024, 1, 15, 13, 45, 30), stamp));
  b.Put(5, Cell::Number(0.1234), Num(0.1234, "0.0000", false));
  b.Put(6, Cell::Bool(true), Bool(true));
  b.Put(7, Cell::Date(At(2024, 2, 29)), Date(At(2024, 2, 29), dmy));  // no format, no time: the short date
  b.Put(8, Cell::Number(-1e15), Num(-1e15));

  b.Row();
  b.Put(0, Cell::Integer(-42), Num(-42, "0"));
  b.Put(1, Cell::Text(""));  // an empty text is an empty cell
  b.Put(2, Cell::Money(rtl::Currency::FromRaw(-999999999900)), Num(-99999999.99, money));
  // A cell set explicitly to the default must vanish just like one never set.
  b.Put(3, Cell());
  b.Put(4, Cell::Date(At(2023, 12, 31, 23, 59, 59, 500)), Date(At(2023, 12, 31, 23, 59, 59, 500), stamp));
  b.Put(5, Cell::Number(-123456789.123456789), Num(-123456789.123456789, "0.0000", false));
  b.Put(6, Cell::Bool(false), Bool(false));
  b.Put(7, Cell::Date(At(2025, 6, 30, 8, 0, 1)), Date(At(2025, 6, 30, 8, 0, 1), stamp));  // with time
  b.Put(8, Cell::Number(1e300), Num(1e300));

  b.Row();
  b.Put(0, Cell::Integer(2147483648LL), Num(2147483648.0, "0"));  // beyond RK
  std::string longText = Repeat("Pagamento à ação nº 1 — ", 15);  // > 255 characters, not Latin-1
  b.Put(1, Cell::Text(longText), Text(longText));
  // All four decimals must survive in the stored value, although the format shows only two.
  b.Put(2, Cell::Money(rtl::Currency::FromRaw(1234567890123456)), Num(123456789012.3456, money));
  b.Put(5, Cell::Number(0.0), Num(0, "0.0000"));
  // 0.5 is noon with no day. It stays a date cell, unlike the early days in the next row, and gets
  // the format with time because it has a fraction.
  b.Put(7, Cell::Date(0.5), Date(0.5, stamp));  // a time alone
  b.Put(8, Cell::Number(std::numeric_limits<double>::quiet_NaN()));  // no file format holds NaN

  b.Row();
  // Before 1 March 1900 spreadsheets count a phantom 29 February: such dates go as the grid's text.
  b.Put(3, Cell::Date(-1), Text("29/12/1899"));
  b.Put(4, Cell::Date(At(1900, 2, 3)), Text("03/02/1900"));
  // Day 0 is 30/12/1899, so 1 March 1900 is day 61, the first day on which this count and the
  // spreadsheet's agree and the value can go as a date.
  b.Put(7, Cell::Date(At(1900, 3, 1)), Date(61, dmy));
  std::string veryLong = Repeat("Conta de €nergia ", 1200);  // 20,400 UTF-16 units, several CONTINUEs
  b.Put(1, Cell::Text(veryLong), Text(veryLong));
  // The limit counts characters, not bytes: each ã takes two bytes in UTF-8, yet kMaxCellText of
  // them must remain.
  b.Put(8, Cell::Text(Repeat("ã", 40000)), Text(Repeat("ã", xport::kMaxCellText)));  // cut to the limit

  b.Row(RowKind::Group).Level = 1;
  b.Put(0, Cell::Text("Fornecedor: Açúcar União S/A"), Text("Fornecedor: Açúcar União S/A"));

  b.Row();
  b.Put(0, Cell::Integer(7), Num(7, "0"));
  b.Put(1, Cell::Text("Tab\tand newline\nline 2"), Text("Tab\tand newline\nline 2"));
  b.Put(2, Cell::Money(rtl::Currency::FromRaw(100)), Num(0.01, money));
  // The smallest positive double; it must not be lost as a zero or an empty cell.
  b.Put(5, Cell::Number(5e-324), Num(5e-324, "0.0000", false));
  // The literal is split because c and d are hex digits and would otherwise be read as part of the
  // \xff escape.
  b.Put(8, Cell::Text("ab\xff" "cd"), Text("ab\xEF\xBF\xBD" "cd"));  // a stray byte becomes U+FFFD

  b.Row(RowKind::Footer);
  // The cell's own format takes precedence over the column's "0".
  b.Put(0, Cell::Integer(5).WithFormat("Total:,0"), Num(5, "\"Total:\"#,##0"));
  // The sum of the four money cells above, added as raw integers so that no rounding enters:
  // 1233567902469256 is 123356790246.9256.
  auto total = rtl::Currency::FromRaw(1234567890123456 + 12345600 - 999999999900 + 100);
  b.Put(2, Cell::Money(total), Num(123356790246.9256, money));
  b.Put(5, Cell::Number(3.5).WithFormat("0.0"), Num(3.5, "0.0"));
  return b;
}

class Writers : public ::testing::TestWithParam<Writer> {};

TEST_P(Writers, EveryCellReadsBackWithItsTypeValueAndFormat) {
  TempDir dir;
  Builder b = SampleSheet();
  std::string path = dir.File(std::string("amostra.") + GetParam().kind);
  GetParam().write(b.sheet, path);
  Book book = exporttest::ReadBook(GetParam().kind, path);
  // Colon, slash and brackets, which sheet names may not contain, become underscores, and the name
  // is cut to 31 characters, ending here at "nome".
  EXPECT_EQ(book.sheetName, "Títulos_ 2024_01 _DDA_ com nome");
  exporttest::ExpectCells(b.expected, book, GetParam().xlsx);
  // The target is the only name left in the folder, so no temporary file stays behind after a
  // successful write.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{std::string("amostra.") + GetParam().kind});
}

TEST_P(Writers, SheetWithoutHeaderOrRowsStaysEmpty) {
  TempDir dir;
  Builder b;
  b.sheet.Header = false;
  // An empty name must fall back to "Plan1", as a workbook's sheet needs some name.
  b.sheet.Name = "";
  std::string path = dir.File(std::string("vazia.") + GetParam().kind);
  GetParam().write(b.sheet, path);
  Book book = exporttest::ReadBook(GetParam().kind, path);
  EXPECT_EQ(book.sheetName, "Plan1");
  exporttest::ExpectCells({}, book, GetParam().xlsx);
}

// 20,000 rows of distinct texts, Latin-1 and UTF-16, and numbers that RK cannot hold: in XLS a Workbook
// stream past 7 MB, so its FAT needs more than the header's 109 sectors.
Builder ManyRows(size_t rows) {
  Builder b;
  b.Column("Nº", "0");
  b.Column("Histórico");
  b.Column("Valor", "#,##0.00");
  b.Column("Vencimento", "dd/mm/yyyy hh:nn");
  b.Column("Índice", "0.000000");
  b.Column("Pago");
  const std::string filler = Repeat("abcdefghij", 18);
  for (size_t i = 0; i < rows; ++i) {
    b.Row();
    // Runs from -5000 up to 734963, so both signs occur; the sign changes between rows 135 and
    // 136.
    int64_t n = static_cast<int64_t>(i) * 37 - 5000;
    b.Put(0, Cell::Integer(n), Num(static_cast<double>(n), "0"));
    // Odd rows carry an em dash, which Latin-1 lacks, and even rows stay within Latin-1, so both
    // string encodings alternate. The row number keeps each text distinct.
    std::string text = "Título " + std::to_string(i) + (i % 2 ? " — ação " : " - acao ") + filler;
    b.Put(1, Cell::Text(text), Text(text));
    auto amount = rtl::Currency::FromRaw(static_cast<int64_t>(i) * 1234567 - 777);
    b.Put(2, Cell::Money(amount), Num(amount.ToDouble(), "#,##0.00"));
    // Sevenths of a day give most rows a time with no exact binary fraction, seven rows to each
    // day.
    double due = At(2020, 1, 1) + static_cast<double>(i) / 7.0;
    b.Put(3, Cell::Date(due), Date(due, "dd/mm/yyyy hh:mm"));
    double index = 1.0 / (static_cast<double>(i) + 3.0);
    b.Put(4, Cell::Number(index), Num(index, "0.000000", false));
    // Rows divisible by 3 get no cell; of the rest, remainder 1 is true and remainder 2 is false.
    if (i % 3) b.Put(5, Cell::Bool(i % 3 == 1), Bool(i % 3 == 1));
  }
  return b;
}

// Reads a little-endian 32-bit field. If the file is missing or too short the buffer stays zero,
// so the caller's check fails rather than seeing garbage. The top byte is widened to unsigned
// before the shift to keep it out of the sign bit.
uint32_t HeaderField(const std::string& path, size_t offset) {
  std::ifstream f(path, std::ios::binary);
  f.seekg(static_cast<std::streamoff>(offset));
  unsigned char b[4] = {};
  f.read(reinterpret_cast<char*>(b), 4);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
}

TEST_P(Writers, TwentyThousandRowsReadBackWhole) {
  TempDir dir;
  Builder b = ManyRows(20000);
  std::string path = dir.File(std::string("grande.") + GetParam().kind);
  GetParam().write(b.sheet, path);
  // Only XLS is a compound file. With 512-byte sectors, the 109 FAT sectors listed in the header
  // map 109 x 128 x 512 = 7,143,424 bytes; a larger file must list the others in DIFAT sectors.
  if (!GetParam().xlsx) {
    EXPECT_GT(HeaderField(path, 0x2C), 109u) << "FAT sectors";
    EXPECT_GE(HeaderField(path, 0x48), 1u) << "DIFAT sectors";
  }
  exporttest::ExpectCells(b.expected, exporttest::ReadBook(GetParam().kind, path), GetParam().xlsx);
}

INSTANTIATE_TEST_SUITE_P(Formats, Writers, ::testing::ValuesIn(kWriters), WriterName);

// The limits of XLS: 65,536 rows and 256 columns, header included.
TEST(XlsLimits, LastRowThatFitsIsWritten) {
  TempDir dir;
  Builder b;
  b.Column("Linha", "0");
  // 65,535 data rows plus the header make exactly 65,536.
  for (int i = 1; i < 65536; ++i) {
    b.Row();
    b.Put(0, Cell::Integer(i), Num(i, "0"));
  }
  std::string path = dir.File("limite.xls");
  xport::WriteXls(b.sheet, path);
  exporttest::ExpectCells(b.expected, exporttest::ReadBook("xls", path), false);
}

// A sheet size one step past a format's limit, the writer that must refuse it and the exact
// message it must raise.
struct Refusal {
  const char* name;
  size_t rows, cols;
  std::function<void(const Sheet&, const std::string&)> write;
  const char* file;
  const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, RaisesAndLeavesNoFile) {
  TempDir dir;
  Sheet sheet;
  // Default columns and cell-less rows are enough, since the limits depend on the counts alone.
  sheet.Columns.resize(GetParam().cols);
  sheet.Rows.resize(GetParam().rows);
  std::string path = dir.File(GetParam().file);
  try {
    GetParam().write(sheet, path);
    ADD_FAILURE() << "written";
  } catch (const rtl::EInOutError& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
  EXPECT_TRUE(dir.Names().empty());
}

// The header counts as a row: 65536 data rows are reported as 65537 lines, and 1048576 as 1048577.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheFormat, Refused,
    ::testing::Values(
        Refusal{"XlsRows", 65536, 1, xport::WriteXls, "x.xls",
                "A planilha tem 65537 linhas; o formato XLS comporta no máximo 65536 linhas."},
        Refusal{"XlsColumns", 1, 257, xport::WriteXls, "x.xls",
                "A planilha tem 257 colunas; o formato XLS comporta no máximo 256 colunas."},
        Refusal{"XlsxRows", 1048576, 1, xport::WriteXlsx, "x.xlsx",
                "A planilha tem 1048577 linhas; o formato XLSX comporta no máximo 1048576 linhas."}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the file cannot be written: a clear error, and the folder as it was.
class Unwritable : public ::testing::TestWithParam<Writer> {};

// The folder "nao" does not exist. The writer must not create it, so the test folder has to stay
// empty.
TEST_P(Unwritable, MissingFolder) {
  TempDir dir;
  std::string path = dir.File(std::string("nao/existe.") + GetParam().kind);
  try {
    GetParam().write(SampleSheet().sheet, path);
    ADD_FAILURE() << "written";
  } catch (const rtl::EInOutError& e) {
    EXPECT_EQ(e.Message(), "Não foi possível gravar o arquivo \"" + path + "\": o arquivo ou a pasta não existe.");
  }
  EXPECT_TRUE(dir.Names().empty());
}

TEST_P(Unwritable, TargetIsAFolder) {
  TempDir dir;
  std::string path = dir.File(std::string("pasta.") + GetParam().kind);
  exporttest::fs::create_directory(path);
  EXPECT_THROW(GetParam().write(SampleSheet().sheet, path), rtl::EInOutError);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{std::string("pasta.") + GetParam().kind});
  EXPECT_TRUE(exporttest::fs::is_empty(path));
}

// Replacing a file by rename needs write permission on the folder only, so a read-only target
// would be overwritten unless the writer refuses it. Root bypasses the permission bits, hence the
// skip.
TEST_P(Unwritable, ReadOnlyFileIsKept) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes any file";
  TempDir dir;
  std::string path = dir.File(std::string("protegido.") + GetParam().kind);
  { std::ofstream(path) << "antigo"; }
  chmod(path.c_str(), 0444);
  EXPECT_THROW(GetParam().write(SampleSheet().sheet, path), rtl::EInOutError);
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "antigo");
  EXPECT_EQ(dir.Names().size(), 1u);
}

TEST_P(Unwritable, ExistingFileIsReplacedWhole) {
  TempDir dir;
  std::string path = dir.File(std::string("existente.") + GetParam().kind);
  { std::ofstream(path) << "antigo"; }
  Builder b = SampleSheet();
  GetParam().write(b.sheet, path);
  exporttest::ExpectCells(b.expected, exporttest::ReadBook(GetParam().kind, path), GetParam().xlsx);
  EXPECT_EQ(dir.Names().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Formats, Unwritable, ::testing::ValuesIn(kWriters), WriterName);

// A failure after the data is written (here the rename) removes the temporary file.
TEST(AtomicFile, FailureAtTheEndLeavesNothingBehind) {
  TempDir dir;
  std::string path = dir.File("tarde.xls");
  {
    xport::detail::AtomicFile file(path);
    file.Write("dados", 5);
    // The folder takes the target's place only after the file object exists, so opening and
    // writing succeed and Commit is the step that fails.
    exporttest::fs::create_directory(path);
    exporttest::fs::create_directory(path + "/ocupada");  // a non-empty folder cannot be replaced
    EXPECT_THROW(file.Commit(), rtl::EInOutError);
  }
  // The inner block has ended, so the destructor has run before the folder is listed.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"tarde.xls"});
}

TEST(AtomicFile, DroppedWithoutCommitLeavesNothing) {
  TempDir dir;
  { xport::detail::AtomicFile file(dir.File("abandonado.xls")); file.Write("x", 1); }
  EXPECT_TRUE(dir.Names().empty());
}

// The choice by extension, without regard to case.
TEST(WriteSpreadsheet, ChoosesTheFormatByExtension) {
  TempDir dir;
  Sheet sheet = SampleSheet().sheet;
  struct Case { const char* file; const char* magic; };
  for (Case c : {Case{"a.XLSX", "PK\x03\x04"}, Case{"b.xlsx", "PK\x03\x04"},
                 Case{"c.Xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"}}) {
    xport::WriteSpreadsheet(sheet, dir.File(c.file));
    std::ifstream in(dir.File(c.file), std::ios::binary);
    // The signatures hold no zero byte, so strlen gives their full length: 4 bytes for the ZIP
    // container and 8 for the compound file.
    std::string head(std::strlen(c.magic), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, c.magic) << c.file;
  }
  // Covers a foreign extension, none at all, a known one that is not last and a dot that belongs
  // to the folder. That last folder does not exist, so the extension has to be judged before any
  // file is opened.
  for (const char* bad : {"d.csv", "e", "f.xls.bak", "g.Null", "pasta.xls/h"}) {
    try {
      xport::WriteSpreadsheet(sheet, dir.File(bad));
      ADD_FAILURE() << bad << " written";
    } catch (const rtl::EInOutError&) {
      // Caught ahead of the general rtl::Exception, so that a failed write cannot pass for a
      // refused extension.
      ADD_FAILURE() << bad << ": not the extension error";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), "Extensão de arquivo não suportada!") << bad;
    }
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.XLSX", "b.xlsx", "c.Xls"}));
}

}  // namespace
