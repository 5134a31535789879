/*
 * Opens a character device through QSerialPort and passes what it sends to the attached packet
 * components, while attached lamps follow whether it is open. A read travels from the readyRead
 * signal through ComPort::Receive and ComDataPacket::Feed to OnPacket, on the Qt application's
 * thread. The port and its packets and lamps hold plain pointers to one another, which SetComPort
 * and the destructors keep in step. A handler may run an event loop, close the port or destroy a
 * component, so delivery works on guarded copies and queued bytes.
 */
#include "platform/serial/ComPort.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QSerialPort>
#include <QThread>

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"

namespace serial {

// The set-up dialog shows these texts and reads the choice back by comparing with them, so each
// value needs its own text. The empty string is reached just by a value outside the enumeration.
const char* StopBitsName(StopBits s) {
  switch (s) {
    case StopBits::One: return "1";
    case StopBits::OneAndHalf: return "1.5";
    case StopBits::Two: return "2";
  }
  return "";
}

const char* ParityName(Parity p) {
  switch (p) {
    case Parity::None: return "None";
    case Parity::Even: return "Even";
    case Parity::Odd: return "Odd";
    case Parity::Mark: return "Mark";
    case Parity::Space: return "Space";
  }
  return "";
}

const char* FlowControlName(FlowControl f) {
  switch (f) {
    case FlowControl::None: return "None";
    case FlowControl::Hardware: return "Hardware";
    case FlowControl::Software: return "Software";
  }
  return "";
}

namespace {

// A path under /dev/ with no way out of it (no "..", ".", or empty component, no control character).
std::optional<std::string> DevicePath(std::string_view name) {
  if (name.size() <= 5 || name.substr(0, 5) != "/dev/") return std::nullopt;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32) return std::nullopt;
  // Each component between slashes is tested: "/dev/serial/x" passes, "/dev/../x" fails on "..",
  // and a trailing slash fails on the empty last part.
  size_t start = 5;
  for (;;) {
    const size_t slash = name.find('/', start);
    const std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    if (slash == std::string_view::npos) return std::string(name);
    start = slash + 1;
  }
}

}  // namespace

// "COM3" and "COM03" both look up VELOR_SERIAL_COM3 and, when it is unset or empty, give
// /dev/ttyS2. At most three digits are taken, so stoi cannot overflow. A configured value that
// DevicePath refuses gives no device; it does not fall back to ttyS.
std::optional<std::string> DeviceOfPort(std::string_view name) {
  if (name.size() > 3 && name.size() <= 6 && rtl::SameText(name.substr(0, 3), "COM")) {
    const std::string_view digits = name.substr(3);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    const int n = std::stoi(std::string(digits));
    if (n < 1) return std::nullopt;
    const std::string var = "VELOR_SERIAL_COM" + std::to_string(n);
    if (const char* configured = std::getenv(var.c_str()); configured && *configured) return DevicePath(configured);
    return "/dev/ttyS" + std::to_string(n - 1);
  }
  return DevicePath(name);
}

// The open device. Qt reads it on the thread that opened it, through that thread's event loop.
struct ComPort::Reader {
  QSerialPort port;
};

namespace {

// OneAndHalf would map to one stop bit here, but Open refuses it before this is called.
QSerialPort::StopBits QtStopBits(StopBits s) {
  return s == StopBits::Two ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

QSerialPort::Parity QtParity(Parity p) {
  switch (p) {
    case Parity::None: return QSerialPort::NoParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
  }
  return QSerialPort::NoParity;
}

QSerialPort::FlowControl QtFlow(FlowControl f) {
  switch (f) {
    case FlowControl::None: return QSerialPort::NoFlowControl;
    case FlowControl::Hardware: return QSerialPort::HardwareControl;
    case FlowControl::Software: return QSerialPort::SoftwareControl;
  }
  return QSerialPort::NoFlowControl;
}

}  // namespace

ComPort::ComPort(rtl::Component* owner) : rtl::Component(owner) {}

ComPort::~ComPort() {
  BeginDestroy();
  // The packets and lamps may outlive the port. Clearing their back pointers keeps their own
  // destructors from calling Detach on a port that is gone.
  for (ComDataPacket* p : packets_) p->port_ = nullptr;
  for (ComLed* l : leds_) l->port_ = nullptr;
  packets_.clear();
  leds_.clear();
  reader_.reset();
}

bool ComPort::Connected() const { return reader_ && reader_->port.isOpen(); }

void ComPort::Open() {
  // An open port is closed before anything is checked, so a throw further down leaves no earlier
  // connection behind.
  Close();
  const std::optional<std::string> device = DeviceOfPort(settings_.port);
  if (!device) throw EComPort("The port '" + settings_.port + "' names no serial device");
  struct stat st {};
  // stat follows symbolic links, so a link under /dev/ that leads to a character device is
  // accepted.
  if (::stat(device->c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
    throw EComPort("The port '" + settings_.port + "' (" + *device + ") is not a serial device");
  if (settings_.stopBits == StopBits::OneAndHalf)
    throw EComPort("1.5 stop bits cannot be set on this system's serial ports");
  if (settings_.dataBits < 5 || settings_.dataBits > 8)
    throw EComPort("Data bits must be 5, 6, 7 or 8");
  if (settings_.baudRate <= 0) throw EComPort("The baud rate must be positive");
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || app->thread() != QThread::currentThread())
    throw EComPort("The serial port is read through the host's event loop, which this thread does not run");

  // The reader stays local until the device is open; a failed open destroys it and reader_ remains
  // null.
  auto reader = std::make_unique<Reader>();
  QSerialPort& sp = reader->port;
  sp.setPortName(QString::fromStdString(*device));
  sp.setBaudRate(settings_.baudRate);
  sp.setDataBits(static_cast<QSerialPort::DataBits>(settings_.dataBits));
  sp.setStopBits(QtStopBits(settings_.stopBits));
  sp.setParity(QtParity(settings_.parity));
  sp.setFlowControl(QtFlow(settings_.flowControl));
  if (!sp.open(QIODevice::ReadOnly))
    throw EComPort("The port '" + settings_.port + "' (" + *device + ") could not be opened: " +
                   sp.errorString().toStdString());
  // A pseudo-terminal has no modem lines: DTR stays as it is there.
  sp.setDataTerminalReady(false);
  // Drops the error that a refused DTR change may have left, before the error handler is
  // connected.
  sp.clearError();
  rtl::Guarded<ComPort> self(this);
  // The handlers hold a guarded pointer because OnPacket may destroy the port; self is therefore
  // tested before each use.
  QObject::connect(&sp, &QSerialPort::readyRead, &sp, [self, &sp] {
    // Qt does not signal again while this runs: what arrives meanwhile (a handler's message box runs
    // the event loop) is waiting in the buffer when the handler returns.
    while (self && self->Connected() && sp.bytesAvailable() > 0) {
      const QByteArray bytes = sp.readAll();
      self->Receive(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
  });
  QObject::connect(&sp, &QSerialPort::errorOccurred, &sp, [self](QSerialPort::SerialPortError e) {
    // The device went away (a reader unplugged): the port is closed and the lamps go out.
    if (e == QSerialPort::ResourceError && self) self->Close();
  });
  reader_ = std::move(reader);
  device_ = *device;
  // Bytes and half packets left from an earlier connection must not be joined to the first bytes
  // of this one.
  pending_.clear();
  for (ComDataPacket* p : packets_) p->splitter_.Reset();
  ConnectionChanged();
}

void ComPort::Close() {
  if (!reader_) return;
  // Deleting the device inside its own signal would pull the object from under Qt.
  QSerialPort* sp = &reader_->port;
  // Disconnecting first keeps signals raised by the closing from coming back into Receive or
  // Close.
  sp->disconnect();
  sp->close();
  // Releasing empties reader_ at once, so Connected is false for the lamps below and a nested
  // Close returns at its first line.
  Reader* gone = reader_.release();
  QMetaObject::invokeMethod(QCoreApplication::instance(), [gone] { delete gone; }, Qt::QueuedConnection);
  device_.clear();
  ConnectionChanged();
}

void ComPort::Receive(std::string_view bytes) {
  pending_.append(bytes);
  if (delivering_) return;  // a handler's own message loop read more: delivered once it returns
  delivering_ = true;
  rtl::Guarded<ComPort> self(this);
  while (self && !pending_.empty()) {
    // The bytes are moved out because a handler can re-enter Receive and append to pending_. If
    // "B" arrives while "A" is being handled, the inner call just queues it, and this loop
    // delivers "B" after every target has had "A", keeping the order.
    std::string chunk;
    chunk.swap(pending_);
    // A handler may attach, detach or destroy packets, which would invalidate iterators into
    // packets_; the guarded copy also lets destroyed ones be skipped.
    std::vector<rtl::Guarded<ComDataPacket>> targets(packets_.begin(), packets_.end());
    for (auto& t : targets)
      if (t && self) t->Feed(chunk);
  }
  if (self) delivering_ = false;
}

// Attaching twice has no effect, so a packet is fed once per chunk; detaching one that is not
// listed does nothing.
void ComPort::Attach(ComDataPacket* p) {
  if (std::find(packets_.begin(), packets_.end(), p) == packets_.end()) packets_.push_back(p);
}
void ComPort::Detach(ComDataPacket* p) { packets_.erase(std::remove(packets_.begin(), packets_.end(), p), packets_.end()); }
void ComPort::Attach(ComLed* l) {
  if (std::find(leds_.begin(), leds_.end(), l) == leds_.end()) leds_.push_back(l);
}
void ComPort::Detach(ComLed* l) { leds_.erase(std::remove(leds_.begin(), leds_.end(), l), leds_.end()); }

void ComPort::ConnectionChanged() {
  if (Destroying()) return;
  const bool on = Connected();
  // Follow runs OnChange, which may alter leds_ or destroy a lamp, hence the guarded copy.
  std::vector<rtl::Guarded<ComLed>> lamps(leds_.begin(), leds_.end());
  for (auto& l : lamps)
    if (l) l->Follow(on);
}

// ---- packets

ComDataPacket::ComDataPacket(rtl::Component* owner) : rtl::Component(owner) {}

ComDataPacket::~ComDataPacket() {
  BeginDestroy();
  if (port_) port_->Detach(this);
}

void ComDataPacket::SetComPort(serial::ComPort* port) {
  if (port_ == port) return;
  if (port_) port_->Detach(this);
  port_ = port;
  // A half packet from the former port must not be completed by bytes of the new one.
  splitter_.Reset();
  if (port_) port_->Attach(this);
}

// The splitter returns its packets before the first handler runs, so the list and its strings
// survive even if a handler destroys this component. The guard then ends the loop.
void ComDataPacket::Feed(std::string_view bytes) {
  rtl::Guarded<ComDataPacket> self(this);
  for (const std::string& packet : splitter_.Feed(bytes)) {
    if (!self) return;
    if (OnPacket) {
      // The copy keeps the function alive if the handler reassigns OnPacket or destroys its
      // component while running.
      auto handler = OnPacket;
      ui::ProtectedCall(this, [&] { handler(this, packet); });
    }
  }
}

// ---- lamps

namespace {
constexpr ui::Color kLampOn = ui::clLime, kLampOff = 0x003000;
}

// The unlit colour matches the initial state_ of false, since Follow(false) returns early and
// would not set it.
ComLed::ComLed(rtl::Component* owner) : ui::CustomPanel(owner) {
  SetBevelOuter(ui::PanelBevel::Lowered);
  SetColor(kLampOff);
  SetCaption("");
  SetBounds(0, 0, 17, 17);
}

ComLed::~ComLed() {
  BeginDestroy();
  if (port_) port_->Detach(this);
}

void ComLed::SetComPort(serial::ComPort* port) {
  if (port_ == port) return;
  if (port_) port_->Detach(this);
  port_ = port;
  if (port_) port_->Attach(this);
  // The port may already be open, so its state is taken at once; without a port the lamp goes out.
  Follow(port_ && port_->Connected());
}

// Repeated states are ignored, so OnChange runs on real changes: reopening an open port gives two,
// off and then on. state_ is set before the handler, which thus sees the new value in State().
void ComLed::Follow(bool on) {
  if (on == state_) return;
  state_ = on;
  SetColor(on ? kLampOn : kLampOff);
  if (OnChange) {
    auto handler = OnChange;
    ui::ProtectedCall(this, [&] { handler(this, on); });
  }
}

}  // namespace serial
