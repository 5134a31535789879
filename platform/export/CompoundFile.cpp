/*
 * Plans a whole compound file in memory, then writes it front to back in one pass. Counting the
 * sectors of each part fixes the sector number where it begins; the FAT, the mini FAT and the
 * directory are filled in from those numbers. The loops that count, place and write the streams
 * apply the same size test, and placing and writing visit them in the same order. The parts must
 * be written in the order of the sector map, or the stored numbers would point at the wrong bytes.
 */
#include "platform/export/CompoundFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "platform/export/AtomicFile.h"

namespace xport::detail {
namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMiniSectorSize = 64;
// Compared in the counting, placing and writing loops and stored in the header; all four must
// agree.
constexpr uint32_t kMiniStreamCutoff = 4096;
constexpr uint32_t kIdsPerSector = kSectorSize / 4;
// FAT sectors the header itself can list. They cover 109 * 128 = 13952 sectors, and a larger file
// needs DIFAT sectors.
constexpr uint32_t kHeaderDifat = 109;
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;

// Rounds up: 130 bytes in units of 64 give 193 / 64 = 3, and 0 gives 0.
uint32_t Ceil(uint64_t n, uint64_t d) { return static_cast<uint32_t>((n + d - 1) / d); }

// Little-endian byte by byte, whatever the byte order of the machine.
void Put16(uint8_t* p, uint16_t v) { p[0] = v & 0xFF; p[1] = v >> 8; }
void Put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF; }
void Put64(uint8_t* p, uint64_t v) { for (int i = 0; i < 8; ++i) p[i] = (v >> (8 * i)) & 0xFF; }

// Directory order: shorter names first, then by upper-cased code units.
bool NameLess(const std::string& a, const std::string& b) {
  // "Zed" comes before "Alpha", 3 characters against 5. Readers search the tree by this order, so
  // sorting plainly by alphabet would hide streams from them.
  if (a.size() != b.size()) return a.size() < b.size();
  for (size_t i = 0; i < a.size(); ++i) {
    int x = std::toupper(static_cast<unsigned char>(a[i])), y = std::toupper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return false;
}

struct Entry {
  std::string name;
  uint8_t type = 0;  // 0 unused, 2 stream, 5 root
  // Links are indexes into the directory, with kNoStream for none.
  uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
  uint32_t start = kEndOfChain;
  uint64_t size = 0;
};

// A balanced search tree over sorted[lo, hi): every node black, which the format allows.
uint32_t BuildTree(std::vector<Entry>& dir, const std::vector<uint32_t>& sorted, size_t lo, size_t hi) {
  if (lo >= hi) return kNoStream;
  // The middle entry becomes the parent: sorted {2, 1, 3} gives 1 at the top, 2 on its left and 3
  // on its right.
  size_t mid = (lo + hi) / 2;
  uint32_t id = sorted[mid];
  dir[id].left = BuildTree(dir, sorted, lo, mid);
  dir[id].right = BuildTree(dir, sorted, mid + 1, hi);
  return id;
}

}  // namespace

void WriteCompoundFile(AtomicFile& out, const std::vector<CompoundStream>& streams) {
  // Sizes: mini sectors of the small streams, regular sectors of the others.
  uint64_t miniSectors = 0, dataSectors = 0;
  for (const CompoundStream& s : streams) {
    // The name field of a directory entry is 64 bytes: 31 two-byte units and a closing zero.
    if (s.Name.empty() || s.Name.size() > 31) out.Fail("nome de fluxo inválido no documento composto");
    if (s.Data.size() < kMiniStreamCutoff) miniSectors += Ceil(s.Data.size(), kMiniSectorSize);
    else dataSectors += Ceil(s.Data.size(), kSectorSize);
  }
  const uint64_t miniStreamBytes = miniSectors * kMiniSectorSize;
  const uint32_t miniStreamSectors = Ceil(miniStreamBytes, kSectorSize);
  const uint32_t miniFatSectors = Ceil(miniSectors, kIdsPerSector);
  // Four 128-byte entries fit a sector, and the root takes one: 4 streams make 5 entries and so 2
  // sectors.
  const uint32_t dirSectors = Ceil(streams.size() + 1, kSectorSize / 128);

  // The FAT covers itself and the DIFAT sectors that list it: grow both until they are stable.
  uint64_t fixed = dataSectors + miniStreamSectors + miniFatSectors + dirSectors;
  uint64_t fatSectors = 0, difatSectors = 0;
  // With 128 other sectors the first round gives 1 FAT sector, the second counts 129 and gives 2,
  // and the third counts 130 and still gives 2, which ends the loop.
  for (;;) {
    uint64_t total = fixed + fatSectors + difatSectors;
    uint64_t fat = Ceil(total, kIdsPerSector);
    // A DIFAT sector lists 127 FAT sectors, its last slot being the link to the next: 236 FAT
    // sectors need one DIFAT sector, 237 need two.
    uint64_t difat = fat > kHeaderDifat ? Ceil(fat - kHeaderDifat, kIdsPerSector - 1) : 0;
    if (fat == fatSectors && difat == difatSectors) break;
    fatSectors = fat;
    difatSectors = difat;
  }
  const uint64_t totalSectors = fixed + fatSectors + difatSectors;
  // Higher numbers are reserved marks such as kFreeSect, so they cannot name a sector.
  if (totalSectors > kMaxRegularSector) out.Fail("o arquivo excede o tamanho máximo do formato XLS");

  // Sector map: FAT, DIFAT, directory, mini FAT, mini stream, then the regular streams.
  const uint32_t firstDifat = static_cast<uint32_t>(fatSectors);
  const uint32_t firstDir = firstDifat + static_cast<uint32_t>(difatSectors);
  const uint32_t firstMiniFat = firstDir + dirSectors;
  const uint32_t firstMiniStream = firstMiniFat + miniFatSectors;
  uint32_t next = firstMiniStream + miniStreamSectors;

  std::vector<uint32_t> fat(fatSectors * kIdsPerSector, kFreeSect);
  // Each FAT slot holds the number of the sector that follows it in its chain: chain(10, 3) sets
  // slot 10 to 11, 11 to 12 and 12 to the end mark. A count of 0 sets nothing.
  auto chain = [&](uint32_t first, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) fat[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
  };
  for (uint32_t i = 0; i < fatSectors; ++i) fat[i] = kFatSect;
  for (uint32_t i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifSect;
  chain(firstDir, dirSectors);
  chain(firstMiniFat, miniFatSectors);
  chain(firstMiniStream, miniStreamSectors);

  // Filled up to whole sectors; the spare entries keep type 0.
  std::vector<Entry> dir(static_cast<size_t>(dirSectors) * 4);
  dir[0].name = "Root Entry";
  dir[0].type = 5;
  // The root entry describes the mini stream, which is itself chained through the regular FAT.
  dir[0].start = miniStreamSectors ? firstMiniStream : kEndOfChain;
  dir[0].size = miniStreamBytes;
  std::vector<uint32_t> miniFat(static_cast<size_t>(miniFatSectors) * kIdsPerSector, kFreeSect);
  uint32_t nextMini = 0;
  for (size_t i = 0; i < streams.size(); ++i) {
    Entry& e = dir[i + 1];
    e.name = streams[i].Name;
    e.type = 2;
    e.size = streams[i].Data.size();
    // An empty stream takes no sector and keeps the end mark as its start.
    if (e.size == 0) continue;
    if (e.size < kMiniStreamCutoff) {
      uint32_t n = Ceil(e.size, kMiniSectorSize);
      // Here start counts mini sectors, not sectors. After a stream of 100 bytes (mini sectors 0
      // and 1), one of 200 bytes starts at 2 and is chained 2, 3, 4, 5.
      e.start = nextMini;
      for (uint32_t k = 0; k < n; ++k) miniFat[nextMini + k] = k + 1 < n ? nextMini + k + 1 : kEndOfChain;
      nextMini += n;
    } else {
      uint32_t n = Ceil(e.size, kSectorSize);
      e.start = next;
      chain(next, n);
      next += n;
    }
  }
  std::vector<uint32_t> sorted(streams.size());
  // Directory indexes of the streams; entry 0 is the root.
  for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<uint32_t>(i + 1);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](uint32_t a, uint32_t b) { return NameLess(dir[a].name, dir[b].name); });
  dir[0].child = BuildTree(dir, sorted, 0, sorted.size());

  // Header.
  uint8_t header[kSectorSize] = {};
  const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(header, signature, 8);
  Put16(header + 0x18, 0x003E);
  Put16(header + 0x1A, 0x0003);
  Put16(header + 0x1C, 0xFFFE);
  // Sector sizes as powers of two: 2^9 = 512 and 2^6 = 64. They must match kSectorSize and
  // kMiniSectorSize.
  Put16(header + 0x1E, 9);
  Put16(header + 0x20, 6);
  Put32(header + 0x2C, static_cast<uint32_t>(fatSectors));
  Put32(header + 0x30, firstDir);
  Put32(header + 0x38, kMiniStreamCutoff);
  Put32(header + 0x3C, miniFatSectors ? firstMiniFat : kEndOfChain);
  Put32(header + 0x40, miniFatSectors);
  Put32(header + 0x44, difatSectors ? firstDifat : kEndOfChain);
  Put32(header + 0x48, static_cast<uint32_t>(difatSectors));
  // The FAT opens the file, so its i-th sector is simply sector i.
  for (uint32_t i = 0; i < kHeaderDifat; ++i) Put32(header + 0x4C + 4 * i, i < fatSectors ? i : kFreeSect);
  out.Write(header, sizeof header);

  auto writeIds = [&](const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> bytes(ids.size() * 4);
    for (size_t i = 0; i < ids.size(); ++i) Put32(bytes.data() + 4 * i, ids[i]);
    out.Write(bytes.data(), bytes.size());
  };
  writeIds(fat);

  // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
  for (uint32_t d = 0; d < difatSectors; ++d) {
    std::vector<uint32_t> ids(kIdsPerSector, kFreeSect);
    for (uint32_t k = 0; k < kIdsPerSector - 1; ++k) {
      // The second DIFAT sector (d = 1) begins with FAT sector 109 + 127 = 236.
      uint64_t fatIndex = kHeaderDifat + uint64_t(d) * (kIdsPerSector - 1) + k;
      if (fatIndex < fatSectors) ids[k] = static_cast<uint32_t>(fatIndex);
    }
    ids[kIdsPerSector - 1] = d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain;
    writeIds(ids);
  }

  // Unused entries are written too, with empty links, to fill the last directory sector.
  for (const Entry& e : dir) {
    uint8_t raw[128] = {};
    if (e.type != 0) {
      for (size_t k = 0; k < e.name.size(); ++k) Put16(raw + 2 * k, static_cast<unsigned char>(e.name[k]));
      // The length is in bytes and counts the closing zero: "Workbook" gives 2 * 9 = 18.
      Put16(raw + 0x40, static_cast<uint16_t>(2 * (e.name.size() + 1)));
      raw[0x42] = e.type;
      raw[0x43] = 1;  // black
      Put32(raw + 0x74, e.start);
      Put64(raw + 0x78, e.size);
    }
    Put32(raw + 0x44, e.left);
    Put32(raw + 0x48, e.right);
    Put32(raw + 0x4C, e.child);
    out.Write(raw, sizeof raw);
  }

  writeIds(miniFat);

  static const uint8_t zeros[kSectorSize] = {};
  // Fills up to the next unit: 100 bytes in units of 64 get 28 zeros, while an exact multiple or
  // an empty stream gets none.
  auto pad = [&](uint64_t size, uint32_t unit) {
    if (size % unit) out.Write(zeros, unit - size % unit);
  };
  // The small streams, joined in the order their mini sectors were numbered, form the mini stream.
  for (const CompoundStream& s : streams)
    if (s.Data.size() < kMiniStreamCutoff) {
      out.Write(s.Data.data(), s.Data.size());
      pad(s.Data.size(), kMiniSectorSize);
    }
  // The mini stream must also end on a whole sector, or the regular streams after it would be
  // shifted.
  pad(miniStreamBytes, kSectorSize);
  for (const CompoundStream& s : streams)
    if (s.Data.size() >= kMiniStreamCutoff) {
      out.Write(s.Data.data(), s.Data.size());
      pad(s.Data.size(), kSectorSize);
    }
}

}  // namespace xport::detail
