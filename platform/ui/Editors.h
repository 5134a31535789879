#pragma once
// The editor pack's compound editors (date and calculator edits). They are not custom edits: each
// holds one inner text edit as its child control, which takes the typing. Their read-only state is
// Properties().ReadOnly and their colour Style().Color. Typing is refused when the editor or any
// container is disabled, when Properties().ReadOnly is set, or when the inner edit is disabled or
// read-only (a container-wide enabling routine that walks into the editor reaches the inner edit).

#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/ui/StdControls.h"

namespace ui {

class CustomEditor;

class EditorProperties {
 public:
  explicit EditorProperties(CustomEditor& editor) : editor_(editor) {}
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);

 private:
  CustomEditor& editor_;
  bool readOnly_ = false;
};

class EditorStyle {
 public:
  explicit EditorStyle(CustomEditor& editor) : editor_(editor) {}
  Color GetColor() const;
  void SetColor(Color c);

 private:
  CustomEditor& editor_;
};

// The inner edit of a compound editor: a custom edit (so "is it a custom edit" is true of it) that
// never takes the focus itself; the editor takes it.
class InnerEdit : public CustomEdit {
 public:
  explicit InnerEdit(CustomEditor* editor);
  std::string ClassName() const override { return "TcxCustomInnerTextEdit"; }
  bool AcceptsFocus() const override { return false; }
  CustomEditor* Editor() const { return editor_; }

 protected:
  void Change() override;

 private:
  CustomEditor* editor_;
};

class CustomEditor : public WinControl {
 public:
  static constexpr int kFrame = 2;
  void AlignArea(int& left, int& top, int& width, int& height) const override;  // inside the frame
  explicit CustomEditor(rtl::Component* owner);
  std::string ClassName() const override { return "TcxCustomEdit"; }
  EditorProperties& Properties() { return properties_; }
  const EditorProperties& Properties() const { return properties_; }
  EditorStyle& Style() { return style_; }
  const EditorStyle& Style() const { return style_; }

  // Whether a person's typing is accepted (see the unit comment).
  virtual bool CanType() const;
  NotifyEvent OnChange;

 protected:
  // As CustomEdit::EditCanModify: a side-effect-free question; the edit begins in Change/TypeText.
  virtual bool EditCanModify() { return true; }
  virtual void Change();

 private:
  friend class EditorProperties;
  friend class InnerEdit;
  EditorProperties properties_;
  EditorStyle style_;
};

class CustomTextEditor : public CustomEditor {
 public:
  explicit CustomTextEditor(rtl::Component* owner);
  std::string ClassName() const override { return "TcxCustomTextEdit"; }
  ui::InnerEdit* InnerEdit() const { return inner_; }
  std::string Text() const override;
  void SetText(const std::string& s) override;  // from code: OnChange when it changes
  // A person replaced the text (ui::User::Type); raises EInvalidOperation when typing is refused.
  virtual void TypeText(const std::string& s);
  bool CanType() const override;

  void KeyDown(Word& key, ShiftState shift) override;
  void KeyPress(Char& key) override;

 protected:
  // The text a person typed, checked by the kind (a date edit accepts a date); raises EConvertError.
  virtual std::string Validate(const std::string& s) { return s; }

 private:
  ui::InnerEdit* inner_;
};

class CustomDateEdit : public CustomTextEditor {
 public:
  using CustomTextEditor::CustomTextEditor;
  std::string ClassName() const override { return "TcxCustomDateEdit"; }
  // The date shown, or nullopt when the text is empty.
  std::optional<rtl::TDateTime> Date() const;
  void SetDate(std::optional<rtl::TDateTime> d);
  static constexpr int kDropButtonWidth = 17;
  void AlignArea(int& left, int& top, int& width, int& height) const override;  // left of the drop button

 protected:
  std::string Validate(const std::string& s) override;
};

class DateEdit : public CustomDateEdit {
 public:
  using CustomDateEdit::CustomDateEdit;
  std::string ClassName() const override { return "TcxDateEdit"; }
};

class CustomCalcEdit : public CustomTextEditor {
 public:
  using CustomTextEditor::CustomTextEditor;
  std::string ClassName() const override { return "TcxCustomCalcEdit"; }
  // The number shown (0 for an empty text), in the module's decimal format.
  double Value() const;
  void SetValue(double v);
  // The form a data-aware calc edit shows its number in while it has not the focus (FormatFloat's);
  // empty: as it is typed.
  const std::string& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const std::string& f) { displayFormat_ = f; }

 protected:
  std::string Validate(const std::string& s) override;

 private:
  std::string displayFormat_;
};

class CalcEdit : public CustomCalcEdit {
 public:
  using CustomCalcEdit::CustomCalcEdit;
  std::string ClassName() const override { return "TcxCalcEdit"; }
};

}  // namespace ui
