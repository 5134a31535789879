/*
 * Checks how a serial barcode reader is configured and where its input goes. One function lays a
 * stored parameter row over the port's present settings and returns the result; the other turns a
 * bank number, a payment kind and a layout name into the name of the edit that receives the
 * packet, or null when there is none. Both are called with plain values, so the tests open no port
 * and create no window. They share no state and can run in either order.
 */
#include <gtest/gtest.h>

#include "modality/LeitorCodBar.h"

using namespace modality;
using serial::FlowControl;
using serial::Parity;
using serial::PortSettings;
using serial::StopBits;

TEST(LeitorCodBar, TheParameterRowGivesThePortSettings) {
  struct Case {
    const char* name;
    ParametroLeitor p;
    PortSettings s;
  };
  // The starting point for the table. Its rate of 9600, its 8 data bits and its hardware flow
  // control are what remain in the cases whose row gives an unknown or null value.
  const PortSettings padrao;
  auto s = [](const char* port, int baud, int bits, StopBits st, Parity pa, FlowControl f) {
    return PortSettings{port, baud, bits, st, pa, f};
  };
  const Case cases[] = {
      {"every value known", {"COM1", 19200, 7, "2", "Par", "Software"},
       s("COM1", 19200, 7, StopBits::Two, Parity::Even, FlowControl::Software)},
      {"the design's row", {"COM2", 9600, 8, "1", "Nenhum", "Nenhum"},
       s("COM2", 9600, 8, StopBits::One, Parity::None, FlowControl::None)},
      {"a rate it does not know keeps the previous", {"COM2", 115200, 8, "1", "Ímpar", "Hardware"},
       s("COM2", 9600, 8, StopBits::One, Parity::Odd, FlowControl::Hardware)},
      {"odd sizes keep the previous", {"/dev/ttyUSB0", 14400, 9, "1.5", "Marca", "Xon"},
       s("/dev/ttyUSB0", 14400, 8, StopBits::OneAndHalf, Parity::Mark, FlowControl::Hardware)},
      {"anything else is two stop bits and space parity", {"COM3", 2400, 5, "3", "Espaço", ""},
       s("COM3", 2400, 5, StopBits::Two, Parity::Space, FlowControl::Hardware)},
      {"null columns", {"", std::nullopt, std::nullopt, "", "", ""},
       s("", 9600, 8, StopBits::Two, Parity::Space, FlowControl::Hardware)},
      {"names compared as written", {"COM4", 38400, 6, "1", "par", "software"},
       s("COM4", 38400, 6, StopBits::One, Parity::Space, FlowControl::Hardware)},
  };
  for (const Case& c : cases) EXPECT_EQ(AplicaParametroLeitor(padrao, c.p), c.s) << c.name;
  // The previous settings are the ones the port has, not the design's.
  const PortSettings antes = s("COM1", 4800, 7, StopBits::One, Parity::Even, FlowControl::Software);
  // Rate 0, size 0 and flow "?" are all unknown, so 4800, 7 and Software must survive. With the
  // defaults as the starting point, a kept flow control could not be told from a fixed fallback to
  // Hardware.
  EXPECT_EQ(AplicaParametroLeitor(antes, {"COM1", 0, 0, "1", "Par", "?"}), antes);
}

TEST(LeitorCodBar, APacketGoesToTheEditOfTheRowsBankAndKind) {
  // For bank 237 the layout decides first: under "CNAB 240" the kind picks the edit, while under
  // "PAGFOR" or an empty layout kinds 11 and 31 share one. Banks 33, 41, 637 and 756 send kind 11
  // to an edit of its own.
  const struct {
    int64_t banco;
    const char* modalidade;
    const char* leiaute;
    const char* edit;
  } cases[] = {
      {1, "31", "", "edtCodBarBB"},
      {1, "11", "", "edtCodBarBB"},
      {33, "11", "", "edtCodBarraSantanderCtaTriComCodigoBarra"},
      {33, "31", "", "edtCodBarSantander"},
      {41, "11", "", "EdtCodBarraBanrisulCtaTriComCodigoBarra"},
      {41, "30", "", "edtBanrisulCodBarraTT"},
      {237, "11", "CNAB 240", "edtCodBarraBradescoCtaTriComCodigoBarra"},
      {237, "31", "CNAB 240", "edtCodBarBradesco"},
      {237, "11", "PAGFOR", "ed_Codigo_Barra"},
      {237, "31", "", "ed_Codigo_Barra"},
      {341, "11", "", "edtCodBarItau"},
      {356, "31", "", "edtCodBarReal"},
      {399, "31", "", "edtCodBarHSBC"},
      {409, "30", "", "edtCodBarUnb"},
      {422, "11", "", "edtSafraCodBarraTT"},
      {637, "11", "", "EdtCodBarraSofisaCtaTriComCodigoBarra"},
      {637, "31", "", "edtSofisaCodBarraTT"},
      {745, "081", "", "edtCodBarCtb"},
      {756, "11", "", "EdtCodBarraSicoobCtaTriComCodigoBarra"},
      {756, "30", "", "EdtCodBarraSicoob"},
      {0, "31", "", nullptr},
      {104, "31", "", nullptr},
  };
  for (const auto& c : cases) {
    const char* got = EditDoLeitor(c.banco, c.modalidade, c.leiaute);
    // Null means no edit takes the packet, as for banks 0 and 104, and is printed as "(none)".
    EXPECT_STREQ(got ? got : "(none)", c.edit ? c.edit : "(none)") << c.banco << " " << c.modalidade;
  }
}
