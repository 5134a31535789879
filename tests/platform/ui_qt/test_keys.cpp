// Qt's key events in the model's terms: the virtual key and shift a key press gives, or the
// character typed on its own when the model's keyboard has no key for it.

#include <gtest/gtest.h>

#include <QString>

#include "platform/ui/qt/Keys.h"

namespace {

using ui::qt::TranslateKey;

TEST(QtKeys, KeyPressesBecomeTheModelsKeys) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    ui::Word vk;
    ui::ShiftState shift;
    ui::Char ch;
  };
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a", 'A', ui::ssNone, 0},
      {Qt::Key_A, Qt::ShiftModifier, "A", 'A', ui::ssShift, 0},
      {Qt::Key_S, Qt::ControlModifier, QString(QChar(19)), 'S', ui::ssCtrl, 0},
      {Qt::Key_F4, Qt::AltModifier, "", ui::VK_F4, ui::ssAlt, 0},
      {Qt::Key_F3, Qt::NoModifier, "", ui::VK_F3, ui::ssNone, 0},
      {Qt::Key_Return, Qt::NoModifier, "\r", ui::VK_RETURN, ui::ssNone, 0},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", ui::VK_RETURN, ui::ssNone, 0},
      {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), ui::VK_ESCAPE, ui::ssNone, 0},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", ui::VK_TAB, ui::ssShift, 0},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", ui::VK_BACK, ui::ssNone, 0},
      {Qt::Key_Delete, Qt::NoModifier, "", ui::VK_DELETE, ui::ssNone, 0},
      {Qt::Key_Down, Qt::NoModifier, "", ui::VK_DOWN, ui::ssNone, 0},
      {Qt::Key_Comma, Qt::NoModifier, ",", ui::VK_OEM_COMMA, ui::ssNone, 0},
      {Qt::Key_5, Qt::NoModifier, "5", '5', ui::ssNone, 0},
      {Qt::Key_Space, Qt::NoModifier, " ", ui::VK_SPACE, ui::ssNone, 0},
      // Characters the model's keyboard types with no key of their own: on their own.
      {Qt::Key_Ccedilla, Qt::NoModifier, QString::fromUtf8("ç"), 0, ui::ssNone, U'ç'},
      {Qt::Key_At, Qt::ShiftModifier, "@", 0, ui::ssNone, U'@'},
      {Qt::Key_Aacute, Qt::NoModifier, QString::fromUtf8("á"), 0, ui::ssNone, U'á'},
  };
  for (const Case& c : cases) {
    ui::qt::KeyStroke ks = TranslateKey(c.key, c.mods, c.text);
    EXPECT_EQ(ks.Key, c.vk) << c.text.toStdString();
    EXPECT_EQ(ks.Shift, c.shift) << c.text.toStdString();
    EXPECT_EQ(ks.Ch, c.ch) << c.text.toStdString();
  }
  EXPECT_TRUE(TranslateKey(Qt::Key_VolumeUp, Qt::NoModifier, "").Empty()) << "keys the model has not are left alone";
}

}  // namespace
