// The compound document on its own, read back by xlrd's reader: mini streams below 4096 bytes, regular
// ones from there, directories over several sectors, and a FAT beyond the header's 109 sectors.

#include <gtest/gtest.h>

#include <fstream>

#include "ReadBack.h"
#include "platform/export/AtomicFile.h"
#include "platform/export/CompoundFile.h"

namespace {

struct StreamSpec {
  const char* name;
  size_t size;
};

// needsDifat says whether the file should need more FAT sectors than the header can list.
struct Layout {
  const char* name;
  std::vector<StreamSpec> streams;
  bool needsDifat;
};

// GoogleTest finds this by argument type and prints the layout's name in place of its raw bytes.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class CompoundLayouts : public ::testing::TestWithParam<Layout> {};

// Reads four bytes, lowest first: 01 02 00 00 gives 513. The cast through unsigned char stops a
// byte from 0x80 up from spreading its sign over the higher bits.
uint32_t U32At(const std::string& bytes, size_t at) {
  auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])); };
  return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

TEST_P(CompoundLayouts, EveryStreamReadsBackByteForByte) {
  exporttest::TempDir dir;
  exporttest::fs::create_directory(dir.Path() / "ref");
  std::vector<std::string> data;
  for (size_t i = 0; i < GetParam().streams.size(); ++i) {
    std::string d(GetParam().streams[i].size, '\0');
    // Multiplying by 131 repeats after 256 bytes, so j >> 9 shifts the pattern by one for each
    // 512-byte sector, and neighbouring sectors that changed places would show. The i * 17 term
    // sets the streams apart.
    for (size_t j = 0; j < d.size(); ++j) d[j] = static_cast<char>((j * 131 + i * 17 + (j >> 9)) & 0xFF);
    std::ofstream(dir.File("ref/") + GetParam().streams[i].name, std::ios::binary) << d;
    data.push_back(std::move(d));
  }
  std::vector<xport::detail::CompoundStream> streams;
  // A second loop, because data has stopped growing by now and its strings no longer move.
  for (size_t i = 0; i < data.size(); ++i) streams.push_back({GetParam().streams[i].name, data[i]});
  std::string path = dir.File("doc.cfb");
  {
    xport::detail::AtomicFile file(path);
    xport::detail::WriteCompoundFile(file, streams);
    file.Commit();
  }

  // The reader gets the file, the folder of reference copies and the stream names, and its lines
  // are matched to the names by position. The names are not quoted, so a layout must use names
  // without spaces.
  std::string args = "cfb '" + path + "' '" + dir.File("ref") + "'";
  for (const auto& s : GetParam().streams) args += std::string(" ") + s.name;
  auto lines = exporttest::RunReader(args);
  ASSERT_EQ(lines.size(), GetParam().streams.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i].size(), 4u) << lines[i][0];
    EXPECT_EQ(lines[i][1], GetParam().streams[i].name);
    EXPECT_EQ(lines[i][2], std::to_string(GetParam().streams[i].size)) << lines[i][1];
    EXPECT_EQ(lines[i][3], "same") << lines[i][1];
  }

  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The header takes 512 bytes like a sector, so the whole file is a multiple of 512. The header
  // keeps the number of FAT sectors at 0x2C and of DIFAT sectors at 0x48.
  ASSERT_EQ(bytes.size() % 512, 0u);
  EXPECT_EQ(U32At(bytes, 0x48) > 0, GetParam().needsDifat) << "DIFAT sectors";
  EXPECT_EQ(U32At(bytes, 0x2C) > 109, GetParam().needsDifat) << "FAT sectors";
}

// One FAT sector has 128 entries and so covers 65536 bytes; the 109 listed in the header cover
// 7143424. A stream of 7300000 bytes goes past that. A DIFAT sector lists 127 more, hence 127 *
// 65536 in the last layout, with 70000 bytes on top to call for a second one.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CompoundLayouts,
    ::testing::Values(
        Layout{"OneSmallStream", {{"Workbook", 100}}, false},
        Layout{"AroundTheCutoff",
               {{"Vazio", 0}, {"Um", 1}, {"Mini64", 64}, {"Mini65", 65}, {"Limite4095", 4095},
                {"Exato4096", 4096}, {"Corte4097", 4097}, {"Medio", 100000}, {"Workbook", 70000}},
               false},
        // The mini FAT itself past one sector: more than 128 mini sectors.
        Layout{"LongMiniFat",
               {{"A", 4000}, {"B", 4000}, {"C", 4000}, {"D", 3000}, {"E", 2000}, {"Fim", 9000}},
               false},
        Layout{"BeyondTheHeaderFat", {{"Workbook", 7300000}, {"Pequeno", 10}}, true},
        Layout{"SeveralDifatSectors", {{"Workbook", 7143424 + 127 * 65536 + 70000}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
