// The serial classes as stored forms name them: TComPort (Port, BaudRate, DataBits, StopBits, Parity,
// FlowControl), TComDataPacket (ComPort, StopString, MaxBufferSize, OnPacket) and TComLed (ComPort,
// OnChange).

#include <any>

#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/serial/ComPort.h"
#include "platform/ui/forms/FormClasses.h"
#include "platform/ui/forms/StoredForm.h"

namespace serial {

namespace {

using ui::stored::EventFit;

#define SERIAL_SETTER(T, ...) \
  +[](rtl::Component& c_, [[maybe_unused]] const std::string& v) { [[maybe_unused]] auto& x = static_cast<T&>(c_); __VA_ARGS__; }

template <class T, size_t N>
T ByName(const std::pair<const char*, T> (&names)[N], const std::string& v, const char* what) {
  for (const auto& [n, t] : names)
    if (rtl::SameText(v, n)) return t;
  throw rtl::EConvertError("'" + v + "' is not " + what);
}

const std::pair<const char*, StopBits> kStops[] = {{"1", StopBits::One}, {"1.5", StopBits::OneAndHalf}, {"2", StopBits::Two}};
const std::pair<const char*, Parity> kParities[] = {
    {"None", Parity::None}, {"Even", Parity::Even}, {"Odd", Parity::Odd}, {"Mark", Parity::Mark}, {"Space", Parity::Space}};
const std::pair<const char*, FlowControl> kFlows[] = {
    {"None", FlowControl::None}, {"Hardware", FlowControl::Hardware}, {"Software", FlowControl::Software}};

int Int(const std::string& v) {
  int64_t n = 0;
  if (!rtl::TryStrToInt(v, n)) throw rtl::EConvertError("'" + v + "' is not a number");
  return static_cast<int>(n);
}

template <class E>
EventFit Put(E& slot, const std::any* h) {
  if (!h) return EventFit::Bound;
  if (const E* f = std::any_cast<E>(h)) {
    slot = *f;
    return EventFit::Bound;
  }
  return EventFit::WrongType;
}

template <class T>
bool Is(const rtl::Component& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}

bool IsComPortRef(std::string_view p) { return rtl::SameText(p, "ComPort"); }
bool NoRef(std::string_view) { return false; }

template <class T>
bool SetPortRef(rtl::Component& c, std::string_view, rtl::Component* target) {
  auto* port = dynamic_cast<ComPort*>(target);
  if (target && !port) return false;
  static_cast<T&>(c).SetComPort(port);
  return true;
}
bool NoSetRef(rtl::Component&, std::string_view, rtl::Component*) { return false; }

ui::PropertySetter PortSetter(std::string_view p) {
  auto is = [&](const char* n) { return rtl::SameText(p, n); };
  if (is("Port")) return SERIAL_SETTER(ComPort, x.SetPort(v));
  if (is("BaudRate")) return SERIAL_SETTER(ComPort, x.SetBaudRate(Int(v)));
  if (is("DataBits")) return SERIAL_SETTER(ComPort, x.SetDataBits(Int(v)));
  if (is("StopBits")) return SERIAL_SETTER(ComPort, x.SetStopBits(ByName(kStops, v, "a stop-bit count")));
  if (is("Parity")) return SERIAL_SETTER(ComPort, x.SetParity(ByName(kParities, v, "a parity")));
  if (is("FlowControl")) return SERIAL_SETTER(ComPort, x.SetFlowControl(ByName(kFlows, v, "a flow control")));
  return nullptr;
}
EventFit NoEvent(rtl::Component&, std::string_view, const std::any*) { return EventFit::NoSuchEvent; }

ui::PropertySetter PacketSetter(std::string_view p) {
  if (rtl::SameText(p, "StopString")) return SERIAL_SETTER(ComDataPacket, x.SetStopString(v));
  if (rtl::SameText(p, "MaxBufferSize")) return SERIAL_SETTER(ComDataPacket, x.SetMaxBufferSize(static_cast<size_t>(Int(v))));
  return nullptr;
}
EventFit PacketEvent(rtl::Component& c, std::string_view e, const std::any* h) {
  if (rtl::SameText(e, "OnPacket")) return Put(static_cast<ComDataPacket&>(c).OnPacket, h);
  return EventFit::NoSuchEvent;
}

ui::PropertySetter NoSetter(std::string_view) { return nullptr; }
EventFit LedEvent(rtl::Component& c, std::string_view e, const std::any* h) {
  if (rtl::SameText(e, "OnChange")) return Put(static_cast<ComLed&>(c).OnChange, h);
  return EventFit::NoSuchEvent;
}

const ui::stored::ClassExtension kPort{Is<ComPort>, PortSetter, NoRef, NoSetRef, NoEvent};
const ui::stored::ClassExtension kPacket{Is<ComDataPacket>, PacketSetter, IsComPortRef, SetPortRef<ComDataPacket>,
                                         PacketEvent};
const ui::stored::ClassExtension kLed{Is<ComLed>, NoSetter, IsComPortRef, SetPortRef<ComLed>, LedEvent};

template <class T>
rtl::Component* Make(rtl::Component* owner, rtl::Component*) {
  return new T(owner);
}

}  // namespace

void RegisterSerialClasses() {
  ui::RegisterComponentClass("TComPort", Make<ComPort>);
  ui::RegisterComponentClass("TComDataPacket", Make<ComDataPacket>);
  ui::RegisterComponentClass("TComLed", Make<ComLed>);
  ui::stored::RegisterClassExtension(&kPort);
  ui::stored::RegisterClassExtension(&kPacket);
  ui::stored::RegisterClassExtension(&kLed);
}

}  // namespace serial
