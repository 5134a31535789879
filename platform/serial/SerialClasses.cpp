// The serial classes as stored forms name them: TComPort (Port, BaudRate, DataBits, StopBits, Parity,
// FlowControl), TComDataPacket (ComPort, StopString, MaxBufferSize, OnPacket) and TComLed (ComPort,
// OnChange).

#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/serial/ComPort.h"
#include "platform/ui/forms/FormClasses.h"
#include "platform/ui/forms/StoredForm.h"

namespace serial {

namespace {

// Short local names for the table macros, undefined again after the last table. In the expressions
// given to them, x is the object being set up, v the stored text and k the component a reference
// points to.
#define SETTER CLASS_SETTER
#define EVENT CLASS_EVENT
#define REFERENCE CLASS_REFERENCE

// Scans the table in order, ignoring letter case, so "even" finds Parity::Even. N is deduced from
// the array, so a table can gain a row without a count to update. The caller's what completes the
// error text: "'3' is not a stop-bit count".
template <class T, size_t N>
T ByName(const std::pair<const char*, T> (&names)[N], const std::string& v, const char* what) {
  for (const auto& [n, t] : names)
    if (rtl::SameText(v, n)) return t;
  throw rtl::EConvertError("'" + v + "' is not " + what);
}

// The keys are compared as text, not as numbers: "1.5" is found, while "1.50" matches no row and
// throws.
const std::pair<const char*, StopBits> kStops[] = {{"1", StopBits::One}, {"1.5", StopBits::OneAndHalf}, {"2", StopBits::Two}};
const std::pair<const char*, Parity> kParities[] = {
    {"None", Parity::None}, {"Even", Parity::Even}, {"Odd", Parity::Odd}, {"Mark", Parity::Mark}, {"Space", Parity::Space}};
const std::pair<const char*, FlowControl> kFlows[] = {
    {"None", FlowControl::None}, {"Hardware", FlowControl::Hardware}, {"Software", FlowControl::Software}};

// Text that does not parse throws before the setter using the result is called, so the property
// keeps its earlier value.
int Int(const std::string& v) {
  int64_t n = 0;
  if (!rtl::TryStrToInt(v, n)) throw rtl::EConvertError("'" + v + "' is not a number");
  return static_cast<int>(n);
}

const ui::ClassTable::Property kPortProperties[] = {
    {"Port", SETTER(ComPort, x.SetPort(v))},
    {"BaudRate", SETTER(ComPort, x.SetBaudRate(Int(v)))},
    {"DataBits", SETTER(ComPort, x.SetDataBits(Int(v)))},
    {"StopBits", SETTER(ComPort, x.SetStopBits(ByName(kStops, v, "a stop-bit count")))},
    {"Parity", SETTER(ComPort, x.SetParity(ByName(kParities, v, "a parity")))},
    {"FlowControl", SETTER(ComPort, x.SetFlowControl(ByName(kFlows, v, "a flow control")))},
};
const ui::ClassTable kPort{.is = ui::IsA<ComPort>, .base = &ui::kComponentClass, .properties = kPortProperties,
                           .formName = "TComPort", .make = ui::MakeA<ComPort>};

const ui::ClassTable::Property kPacketProperties[] = {
    {"StopString", SETTER(ComDataPacket, x.SetStopString(v))},
    {"MaxBufferSize", SETTER(ComDataPacket, x.SetMaxBufferSize(static_cast<size_t>(Int(v))))},
};
const ui::ClassTable::Event kPacketEvents[] = {EVENT(ComDataPacket, OnPacket)};
// ComPort is listed as a reference, not a property, because its value is another component instead
// of text to convert.
const ui::ClassTable::Reference kPacketReferences[] = {
    REFERENCE(ComDataPacket, "ComPort", ComPort, x.SetComPort(k))};
const ui::ClassTable kPacket{.is = ui::IsA<ComDataPacket>, .base = &ui::kComponentClass,
                             .properties = kPacketProperties, .events = kPacketEvents,
                             .references = kPacketReferences, .formName = "TComDataPacket",
                             .make = ui::MakeA<ComDataPacket>};

const ui::ClassTable::Event kLedEvents[] = {EVENT(ComLed, OnChange)};
const ui::ClassTable::Reference kLedReferences[] = {REFERENCE(ComLed, "ComPort", ComPort, x.SetComPort(k))};
// Unlike the two tables above, this one builds on the custom panel's table, and it adds no
// properties of its own.
const ui::ClassTable kLed{.is = ui::IsA<ComLed>, .base = &ui::kCustomPanelClass, .events = kLedEvents,
                          .references = kLedReferences, .formName = "TComLed", .make = ui::MakeA<ComLed>};

#undef SETTER
#undef EVENT
#undef REFERENCE

}  // namespace

// The tables are handed over by address. They are namespace-scope constants, so the pointers stay
// valid after this returns.
void RegisterSerialClasses() {
  ui::stored::RegisterClassTable(&kPort);
  ui::stored::RegisterClassTable(&kPacket);
  ui::stored::RegisterClassTable(&kLed);
}

}  // namespace serial
