// A stored form that names the port, its packets and a lamp: properties, the ComPort references and the
// events reach the components; the lamp is a panel the presenters show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serial/ComPort.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/forms/StoredForm.h"
#include "tests/serial/SerialTest.h"

namespace {

// Each port setting here is compared one by one in the first test, so a value changed in this text
// must change there too. The packet object gives no stop string, so the "\r\n" which that test
// reads does not come from this text.
const ui::StoredFormText kLeitor{"tests/F_Leitor.form", R"(
object F_Leitor: TF_Leitor
  Caption = 'Leitor'
  object ComPortLeitor: TComPort
    Port = 'COM3'
    BaudRate = 19200
    DataBits = 7
    StopBits = '2'
    Parity = Even
    FlowControl = Software
  end
  object ComDataPacketLeitor: TComDataPacket
    ComPort = ComPortLeitor
    OnPacket = ComDataPacketLeitorPacket
  end
  object Panel1: TPanel
    object ComLed1: TComLed ComPort = ComPortLeitor; OnChange = ComLed1Change; Bounds = 8, 8, 17, 17 end
    object lblCodBar: TLabel Caption = 'Leitor CodBar'; Bounds = 30, 8, 120, 13 end
  end
end
)"};

class TF_Leitor : public ui::Form {
 public:
  explicit TF_Leitor(rtl::Component* owner) : Form(owner) {
    // Built once, when the first form is constructed, and shared by later ones. The names must
    // match the object and handler names in the stored text.
    static const ui::Bindings b = ui::MakeBindings<TF_Leitor>(
        nullptr, {{"ComPortLeitor", &TF_Leitor::ComPortLeitor},
                  {"ComDataPacketLeitor", &TF_Leitor::ComDataPacketLeitor},
                  {"ComLed1", &TF_Leitor::ComLed1},
                  {"lblCodBar", &TF_Leitor::lblCodBar},
                  {"ComDataPacketLeitorPacket", &TF_Leitor::ComDataPacketLeitorPacket},
                  {"ComLed1Change", &TF_Leitor::ComLed1Change}});
    // Runs in the constructor's body, after the member initializers have set the pointers to null,
    // so the components the load puts there stay.
    ui::LoadStoredForm(*this, kLeitor, b);
  }
  std::string ClassName() const override { return "TF_Leitor"; }
  serial::ComPort* ComPortLeitor = nullptr;
  serial::ComDataPacket* ComDataPacketLeitor = nullptr;
  serial::ComLed* ComLed1 = nullptr;
  ui::Label* lblCodBar = nullptr;
  std::vector<std::string> packets;
  void ComDataPacketLeitorPacket(rtl::Component*, const std::string& s) { packets.push_back(s); }
  void ComLed1Change(rtl::Component*, bool on) {
    // Uses the label through its bound pointer, so lblCodBar has to be set before the lamp reports
    // a change.
    lblCodBar->SetCaption(on ? "Leitor CodBar ativado" : "Leitor CodBar desativado");
  }
};

}  // namespace

TEST(SerialForms, AStoredFormBuildsThePortItsPacketsAndALamp) {
  serial::RegisterSerialClasses();
  serialtest::EventLoop();
  serialtest::Pty pty;
  ASSERT_TRUE(pty.Ok());
  TF_Leitor f(nullptr);
  ASSERT_NE(f.ComPortLeitor, nullptr);
  const serial::PortSettings s = f.ComPortLeitor->Settings();
  EXPECT_EQ(s, (serial::PortSettings{"COM3", 19200, 7, serial::StopBits::Two, serial::Parity::Even,
                                     serial::FlowControl::Software}));
  EXPECT_EQ(f.ComDataPacketLeitor->ComPort(), f.ComPortLeitor);
  EXPECT_EQ(f.ComDataPacketLeitor->StopString(), "\r\n");
  EXPECT_EQ(f.ComLed1->ComPort(), f.ComPortLeitor);
  EXPECT_EQ(f.ComLed1->Parent(), f.FindComponent("Panel1"));

  // Replaces the stored COM3 with the pseudo-terminal's end before opening, so that what the test
  // writes to the pty arrives at this port.
  f.ComPortLeitor->SetPort(pty.Slave());
  f.ComPortLeitor->Open();
  // The events are not pumped between Open and this check, so the lamp's change has to arrive
  // within Open itself; the same holds for Close below.
  EXPECT_EQ(f.lblCodBar->Caption(), "Leitor CodBar ativado");
  // Fourteen characters go out and twelve are expected back: the stop string ends the packet and
  // is not part of it.
  pty.Write("836400000013\r\n");
  ASSERT_TRUE(serialtest::PumpUntil([&] { return !f.packets.empty(); }));
  EXPECT_EQ(f.packets, std::vector<std::string>{"836400000013"});
  f.ComPortLeitor->Close();
  EXPECT_EQ(f.lblCodBar->Caption(), "Leitor CodBar desativado");
}

TEST(SerialForms, AWrongValueNamesTheLine) {
  serial::RegisterSerialClasses();
  const ui::StoredFormText bad{"tests/F_Leitor.form", R"(
object F_Leitor: TF_Leitor
  object ComPortLeitor: TComPort
    Parity = Sometimes
  end
end
)"};
  class TF_Mau : public ui::Form {
   public:
    explicit TF_Mau(const ui::StoredFormText& t) : Form(nullptr) {
      static const ui::Bindings b = ui::MakeBindings<TF_Mau>(nullptr, {});
      ui::LoadStoredForm(*this, t, b);
    }
    // Gives the class that the text's root object names, not the C++ class's own name.
    std::string ClassName() const override { return "TF_Leitor"; }
  };
  try {
    TF_Mau f(bad);
    // Reached only when the constructor did not throw, so a load that accepts the wrong value
    // fails the test.
    ADD_FAILURE() << "loaded";
  } catch (const ui::EStoredFormError& e) {
    EXPECT_NE(std::string(e.what()).find("F_Leitor.form:4"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Sometimes"), std::string::npos) << e.what();
  }
}
