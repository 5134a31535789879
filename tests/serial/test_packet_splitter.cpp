/*
 * Feeds a packet splitter chunks as a serial read might deliver them and checks which packets come
 * out. The splitter keeps an unfinished packet from one Feed to the next, so the cases cut packets
 * and stop strings at awkward places. Packets over the size limit are dropped up to their stop,
 * and cleaning a packet is a separate step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serial/PacketSplitter.h"

using serial::CleanPacket;
using serial::PacketSplitter;

namespace {

struct Case {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<std::string> packets;
};

}  // namespace

TEST(PacketSplitter, ChunksBecomePacketsAtTheStopString) {
  // Lengths on both sides of the limit: 1024 characters are kept, 1025 are dropped.
  const std::string k1024(1024, '7'), k1025(1025, '8'), k3000(3000, '9');
  const Case cases[] = {
      {"one packet", {"12345\r\n"}, {"12345"}},
      {"two in one read", {"12\r\n34\r\n"}, {"12", "34"}},
      {"a packet over three reads", {"12", "34", "5\r\n"}, {"12345"}},
      {"the stop string split between reads", {"123\r", "\n456\r\n"}, {"123", "456"}},
      {"a lone CR or LF is no stop", {"1\r2\n3\r\n"}, {"1\r2\n3"}},
      {"an empty packet", {"\r\n"}, {""}},
      {"no stop yet", {"1234"}, {}},
      {"the longest packet kept", {k1024 + "\r\n"}, {k1024}},
      {"one more is dropped, the next kept", {k1025 + "\r\nOK\r\n"}, {"OK"}},
      {"a long run without a stop is dropped to its stop",
       {k3000.substr(0, 1000), k3000.substr(1000, 1000), k3000.substr(2000) + "\r", "\nOK\r\n"},
       {"OK"}},
      {"a dropped run ending with CR then LF and a packet",
       {k3000 + "\r", "\n", "AB\r\n"}, {"AB"}},
  };
  for (const Case& c : cases) {
    PacketSplitter s;
    std::vector<std::string> got;
    for (const std::string& chunk : c.chunks)
      for (std::string& p : s.Feed(chunk)) got.push_back(std::move(p));
    EXPECT_EQ(got, c.packets) << c.name;
    // The one extra is for a packet of full length waiting with its CR, the LF still to come.
    EXPECT_LE(s.Buffered(), PacketSplitter::kDefaultMaxSize + 1) << c.name;
  }
}

TEST(PacketSplitter, TheBufferStaysBoundedWhateverTheReaderSends) {
  PacketSplitter s;
  // Two pieces already make 1994 characters, past the limit, so from there on the run is being
  // dropped.
  for (int i = 0; i < 1000; ++i) {
    EXPECT_TRUE(s.Feed(std::string(997, 'x')).empty());
    ASSERT_LE(s.Buffered(), PacketSplitter::kDefaultMaxSize + 1);
  }
  // This stop only ends the dropped run; the next packet comes through whole.
  EXPECT_TRUE(s.Feed("\r\n").empty());
  EXPECT_EQ(s.Feed("ok\r\n"), std::vector<std::string>{"ok"});
}

TEST(PacketSplitter, AnotherStopStringAndReset) {
  PacketSplitter s("\x03");
  // The literal is split because c and d are hex digits and would join the \x03 escape.
  EXPECT_EQ(s.Feed("ab\x03" "cd"), std::vector<std::string>{"ab"});
  // Forgets the pending "cd"; otherwise the next packet would be "cdef".
  s.Reset();
  EXPECT_EQ(s.Feed("ef\x03"), std::vector<std::string>{"ef"});
  PacketSplitter whole("");
  EXPECT_EQ(whole.Feed("as read"), std::vector<std::string>{"as read"});
}

// The order matters: in the third case the last blank stands before an escape character, and is at
// the end to be trimmed only once that is gone. Blanks inside stay.
TEST(PacketSplitter, CleaningDropsControlCharactersThenTheBlanksAround) {
  const std::pair<const char*, const char*> cases[] = {
      {"  23790.00009 ", "23790.00009"},
      {"\x02" "12345\x03", "12345"},
      {"\t 12\x7f" "34 \x1b", "1234"},
      {"1 2", "1 2"},
      {"\x01\x02 ", ""},
      {"", ""},
  };
  for (auto [in, out] : cases) EXPECT_EQ(CleanPacket(in), out) << '"' << in << '"';
}
