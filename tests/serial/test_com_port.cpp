/*
 * Drives the serial port component over a pseudo-terminal: the test writes into the master side,
 * the port opens the slave by its path, and what it reads comes out as packets while the event
 * loop runs. A test therefore has to pump the loop before it can expect a packet. Bench joins a
 * port, a packet component and a lamp, and records the packets and lamp changes they report. Other
 * tests cover how port names become devices, which line settings reach the terminal, and what a
 * failed open leaves behind.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/serial/ComPort.h"
#include "tests/serial/SerialTest.h"

using serial::ComDataPacket;
using serial::ComLed;
using serial::ComPort;
using serial::DeviceOfPort;
using serialtest::Pty;
using serialtest::PumpUntil;

// COMn, in either case, stands for /dev/ttyS(n-1), so COM12 gives ttyS11 and COM0 gives nothing. A
// path is taken as it is only under /dev, and one with a "." or ".." step, a doubled slash, no
// name or a trailing newline is refused.
TEST(ComPort, APortNameNamesADeviceUnderDevOrNothing) {
  ::unsetenv("VELOR_SERIAL_COM4");
  const std::pair<const char*, const char*> cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"com2", "/dev/ttyS1"},
      {"COM12", "/dev/ttyS11"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/pts/3", "/dev/pts/3"},
      {"COM0", nullptr},
      {"COM", nullptr},
      {"COM2x", nullptr},
      {"COM-1", nullptr},
      {"COM 2", nullptr},
      {"ttyS0", nullptr},
      {"/etc/passwd", nullptr},
      {"/dev/../etc/passwd", nullptr},
      {"/dev/./ttyS0", nullptr},
      {"/dev//ttyS0", nullptr},
      {"/dev/", nullptr},
      {"/dev/ttyS0\n", nullptr},
      {"", nullptr},
  };
  for (auto [name, device] : cases) {
    const auto got = DeviceOfPort(name);
    if (device) EXPECT_EQ(got.value_or("(none)"), device) << name;
    else EXPECT_FALSE(got) << name << " -> " << *got;
  }
}

// The variable named after the port overrides the usual numbering, but its value must itself be a
// path under /dev. A bad value gives no device at all, with no fallback to ttyS3, and another COM
// name is not followed. With the variable gone, COM4 is ttyS3 again.
TEST(ComPort, AComNameCanBeMappedToAnotherDevice) {
  ::setenv("VELOR_SERIAL_COM4", "/dev/ttyUSB1", 1);
  EXPECT_EQ(DeviceOfPort("COM4").value_or(""), "/dev/ttyUSB1");
  ::setenv("VELOR_SERIAL_COM4", "/tmp/not-a-device", 1);
  EXPECT_FALSE(DeviceOfPort("COM4"));
  ::setenv("VELOR_SERIAL_COM4", "COM5", 1);
  EXPECT_FALSE(DeviceOfPort("COM4"));
  ::unsetenv("VELOR_SERIAL_COM4");
  EXPECT_EQ(DeviceOfPort("COM4").value_or(""), "/dev/ttyS3");
}

namespace {

// The handlers capture this and write into the two vectors, so a Bench has to stay where it was
// built.
struct Bench {
  rtl::Component owner{nullptr};
  ComPort* port = new ComPort(&owner);
  ComDataPacket* packet = new ComDataPacket(&owner);
  ComLed* led = new ComLed(&owner);
  std::vector<std::string> packets;
  std::vector<bool> changes;
  Bench() {
    // The Qt application must exist before a port opens, as reading depends on its event loop.
    serialtest::EventLoop();
    packet->SetComPort(port);
    packet->OnPacket = [this](rtl::Component*, const std::string& s) { packets.push_back(s); };
    led->SetComPort(port);
    led->OnChange = [this](rtl::Component*, bool on) { changes.push_back(on); };
  }
};

}  // namespace

TEST(ComPort, PacketsWrittenIntoTheTerminalArriveOneByOneWhileTheLampIsLit) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  Bench b;
  b.port->SetPort(pty.Slave());
  EXPECT_FALSE(b.led->State());
  b.port->Open();
  EXPECT_TRUE(b.port->Connected());
  EXPECT_EQ(b.port->Device(), pty.Slave());
  EXPECT_TRUE(b.led->State());
  // One change only: joining the lamp to the closed port reported nothing.
  EXPECT_EQ(b.changes, std::vector<bool>{true});
  EXPECT_EQ(b.led->GetColor(), ui::clLime);

  // The first write carries a whole packet and the start of the next. Only one packet may come out
  // until the second write completes "2379" into "23790.00009 ", whose trailing blank is kept.
  pty.Write("00190500954014481606906809350314337370000000100\r\n2379");
  ASSERT_TRUE(PumpUntil([&] { return b.packets.size() == 1; }));
  pty.Write("0.00009 \r\n");
  ASSERT_TRUE(PumpUntil([&] { return b.packets.size() == 2; }));
  EXPECT_EQ(b.packets[0], "00190500954014481606906809350314337370000000100");
  EXPECT_EQ(b.packets[1], "23790.00009 ");

  b.port->Close();
  EXPECT_FALSE(b.port->Connected());
  EXPECT_FALSE(b.led->State());
  EXPECT_EQ(b.changes, (std::vector<bool>{true, false}));
  // Bytes sent after Close must not become a packet, even when the loop runs on.
  pty.Write("late\r\n");
  serialtest::Pump();
  EXPECT_EQ(b.packets.size(), 2u);
}

TEST(ComPort, TheSettingsReachTheTerminal) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  Bench b;
  struct Case {
    serial::PortSettings s;
    speed_t speed;
    // The flag called mark is CMSPAR, which Mark and Space parity both set; PARODD, in odd, tells
    // them apart, being on for Mark and off for Space.
    bool twoStops, parity, odd, mark, crtscts, xon;
  };
  auto with = [&](int baud, int bits, serial::StopBits st, serial::Parity p, serial::FlowControl f) {
    serial::PortSettings s;
    s.port = pty.Slave();
    s.baudRate = baud;
    s.dataBits = bits;
    s.stopBits = st;
    s.parity = p;
    s.flowControl = f;
    return s;
  };
  using serial::FlowControl;
  using serial::Parity;
  using serial::StopBits;
  const Case cases[] = {
      {with(19200, 7, StopBits::Two, Parity::Even, FlowControl::Software), B19200, true, true, false, false, false, true},
      {with(9600, 8, StopBits::One, Parity::None, FlowControl::Hardware), B9600, false, false, false, false, true, false},
      {with(2400, 5, StopBits::One, Parity::Odd, FlowControl::None), B2400, false, true, true, false, false, false},
      {with(38400, 6, StopBits::Two, Parity::Mark, FlowControl::None), B38400, true, true, true, true, false, false},
      {with(4800, 8, StopBits::One, Parity::Space, FlowControl::None), B4800, false, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    // The same port is used for each case: settings go in while it is closed, and the terminal is
    // read back while it is open.
    b.port->SetSettings(c.s);
    b.port->Open();
    const termios t = pty.Settings();
    EXPECT_EQ(cfgetispeed(&t), c.speed) << c.s.baudRate;
    // A pseudo-terminal keeps 8 data bits and no parity check whatever it is asked: the sizes and the
    // parity enable bit are not seen here.
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops) << c.s.baudRate;
    // Without parity the odd bit means nothing, so it is left unchecked.
    if (c.parity) {
      EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd) << c.s.baudRate;
    }
    EXPECT_EQ((t.c_cflag & CMSPAR) != 0, c.mark) << c.s.baudRate;
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.crtscts) << c.s.baudRate;
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.xon) << c.s.baudRate;
    b.port->Close();
  }
  // A rate termios has no name for still opens (the device takes it as a custom rate).
  b.port->SetSettings(with(14400, 8, StopBits::One, Parity::None, FlowControl::None));
  b.port->Open();
  EXPECT_TRUE(b.port->Connected());
}

TEST(ComPort, APortThatCannotOpenRaisesAndStaysDark) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  struct Case {
    std::string port;
    serial::StopBits stop;
    const char* says;
  };
  // /etc/passwd and /tmp fall on their names alone. The last case names a working terminal and
  // fails on its stop bits, since termios can ask only for one or two.
  const Case cases[] = {
      {"/etc/passwd", serial::StopBits::One, "names no serial device"},
      {"/dev/null", serial::StopBits::One, "could not be opened"},
      {"/dev/velor-no-such-tty", serial::StopBits::One, "is not a serial device"},
      {"/tmp", serial::StopBits::One, "names no serial device"},
      {pty.Slave(), serial::StopBits::OneAndHalf, "1.5 stop bits"},
  };
  for (const Case& c : cases) {
    // A fresh Bench for each case, so an empty list of changes speaks for this open alone.
    Bench b;
    b.port->SetPort(c.port);
    b.port->SetStopBits(c.stop);
    try {
      b.port->Open();
      ADD_FAILURE() << c.port << " opened";
    } catch (const serial::EComPort& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.port << ": " << e.what();
    }
    EXPECT_FALSE(b.port->Connected()) << c.port;
    EXPECT_FALSE(b.led->State()) << c.port;
    EXPECT_TRUE(b.changes.empty()) << c.port;
  }
}

TEST(ComPort, AHandlerThatReadsAgainGetsTheNextPacketOnlyAfterItReturns) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  Bench b;
  b.port->SetPort(pty.Slave());
  b.port->Open();
  std::vector<std::string> order;
  // Replaces the recorder Bench installed, so b.packets stays empty here. The second packet
  // arrives while the handler is still busy with the first, and must wait: "begin 2" may come only
  // after "end 1".
  b.packet->OnPacket = [&](rtl::Component*, const std::string& s) {
    order.push_back("begin " + s);
    if (s == "1") {
      // A message box's loop inside the handler lets the port read on.
      pty.Write("2\r\n");
      serialtest::Pump(100);
    }
    order.push_back("end " + s);
  };
  pty.Write("1\r\n");
  ASSERT_TRUE(PumpUntil([&] { return order.size() == 4; }));
  EXPECT_EQ(order, (std::vector<std::string>{"begin 1", "end 1", "begin 2", "end 2"}));
}

TEST(ComPort, ThePortGoesBeforeItsLampsAndPacketsOrAfterThem) {
  Pty pty;
  ASSERT_TRUE(pty.Ok());
  {
    Bench b;
    b.port->SetPort(pty.Slave());
    b.port->Open();
    delete b.port;  // the lamp and the splitter forget it
    EXPECT_EQ(b.led->ComPort(), nullptr);
    EXPECT_EQ(b.packet->ComPort(), nullptr);
  }
  {
    Bench b;
    b.port->SetPort(pty.Slave());
    b.port->Open();
    // With its listeners gone, the open port still reads the line that follows, and must cope with
    // having nobody to tell.
    delete b.led;
    delete b.packet;
    pty.Write("x\r\n");
    serialtest::Pump();
    b.port->Close();
  }
  // Runs whatever is still queued now that both benches are gone.
  serialtest::Pump();
}
