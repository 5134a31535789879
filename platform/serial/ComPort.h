#pragma once
// A serial port, the packets read from it and the lamps that show whether it is open. The port is
// read on the host's thread through its event loop: every packet and every lamp change reaches the
// window there, one at a time, under the application's error handling.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/serial/PacketSplitter.h"
#include "platform/ui/ExtControls.h"

namespace serial {

class EComPort : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

enum class StopBits { One, OneAndHalf, Two };
enum class Parity { None, Even, Odd, Mark, Space };
enum class FlowControl { None, Hardware, Software };

// What the port is opened with. The design defaults: COM2, 9600 baud, 8 data bits, no parity, one stop
// bit, hardware handshake (CTS out-flow, RTS handshake), DTR off, no XON/XOFF.
struct PortSettings {
  std::string port = "COM2";
  int baudRate = 9600;
  int dataBits = 8;
  StopBits stopBits = StopBits::One;
  Parity parity = Parity::None;
  FlowControl flowControl = FlowControl::Hardware;
  bool operator==(const PortSettings&) const = default;
};

const char* StopBitsName(StopBits s);  // "1", "1.5", "2"
const char* ParityName(Parity p);      // "None", "Even", "Odd", "Mark", "Space"
const char* FlowControlName(FlowControl f);  // "None", "Hardware", "Software"

// The device a port name stands for: "COMn" (n from 1) is the device the environment variable
// VELOR_SERIAL_COMn names, else /dev/ttyS{n-1}; a path under /dev/ is itself. Anything else (another
// directory, "..", a relative path, an empty name) has no device.
std::optional<std::string> DeviceOfPort(std::string_view name);

class ComDataPacket;
class ComLed;

class ComPort : public rtl::Component {
 public:
  explicit ComPort(rtl::Component* owner);
  ~ComPort() override;  // closes the port
  std::string ClassName() const override { return "TComPort"; }

  const PortSettings& Settings() const { return settings_; }
  // Takes effect at the next Open.
  void SetSettings(const PortSettings& s) { settings_ = s; }
  const std::string& Port() const { return settings_.port; }
  void SetPort(std::string port) { settings_.port = std::move(port); }
  int BaudRate() const { return settings_.baudRate; }
  void SetBaudRate(int b) { settings_.baudRate = b; }
  int DataBits() const { return settings_.dataBits; }
  void SetDataBits(int d) { settings_.dataBits = d; }
  serial::StopBits GetStopBits() const { return settings_.stopBits; }
  void SetStopBits(serial::StopBits s) { settings_.stopBits = s; }
  serial::Parity GetParity() const { return settings_.parity; }
  void SetParity(serial::Parity p) { settings_.parity = p; }
  serial::FlowControl GetFlowControl() const { return settings_.flowControl; }
  void SetFlowControl(serial::FlowControl f) { settings_.flowControl = f; }

  // Opens the device of Port() (DeviceOfPort) with the settings; raises EComPort naming what failed,
  // with the port closed. Needs the host's event loop (a Qt application) on this thread.
  void Open();
  void Close();
  bool Connected() const;
  // The device path opened (empty when closed).
  const std::string& Device() const { return device_; }

  // The port set-up dialog: the port and its line settings, shown modally; OK keeps what was chosen
  // for this component's lifetime (nothing is stored), Cancel changes nothing. True on OK. The port is
  // not opened or closed here.
  bool ShowSetupDialog();

  // Delivers what the device has sent: the port's reader calls it on the host's thread. Public so
  // that a test of the packet routing can stand in for the device.
  void Receive(std::string_view bytes);

 private:
  friend class ComDataPacket;
  friend class ComLed;
  struct Reader;
  void Attach(ComDataPacket* p);
  void Detach(ComDataPacket* p);
  void Attach(ComLed* l);
  void Detach(ComLed* l);
  void ConnectionChanged();
  void Drain();

  PortSettings settings_;
  std::string device_;
  std::unique_ptr<Reader> reader_;
  std::vector<ComDataPacket*> packets_;
  std::vector<ComLed*> leds_;
  std::string pending_;
  bool delivering_ = false;
};

// Splits what a port receives into packets at its stop string (no start string); OnPacket gets each
// complete packet's text before the stop string, one call per packet.
class ComDataPacket : public rtl::Component {
 public:
  explicit ComDataPacket(rtl::Component* owner);
  ~ComDataPacket() override;
  std::string ClassName() const override { return "TComDataPacket"; }

  serial::ComPort* ComPort() const { return port_; }
  void SetComPort(serial::ComPort* port);
  const std::string& StopString() const { return splitter_.StopString(); }
  void SetStopString(std::string s) { splitter_.SetStopString(std::move(s)); }
  size_t MaxBufferSize() const { return splitter_.MaxSize(); }
  void SetMaxBufferSize(size_t n) { splitter_.SetMaxSize(n); }

  std::function<void(rtl::Component* Sender, const std::string& Str)> OnPacket;

 private:
  friend class serial::ComPort;
  void Feed(std::string_view bytes);
  PacketSplitter splitter_;
  serial::ComPort* port_ = nullptr;
};

// A lamp that follows its port's open state: lit green while the port is open. OnChange runs on each
// change with the new state.
class ComLed : public ui::CustomPanel {
 public:
  explicit ComLed(rtl::Component* owner);
  ~ComLed() override;
  std::string ClassName() const override { return "TComLed"; }

  serial::ComPort* ComPort() const { return port_; }
  void SetComPort(serial::ComPort* port);
  bool State() const { return state_; }

  std::function<void(rtl::Component* Sender, bool State)> OnChange;

 private:
  friend class serial::ComPort;
  void Follow(bool on);
  serial::ComPort* port_ = nullptr;
  bool state_ = false;
};

// The stored forms' classes TComPort, TComDataPacket and TComLed, with their properties, references and
// events. Run by the module's start-up before its forms are loaded (and by tests that load such forms).
void RegisterSerialClasses();

}  // namespace serial
