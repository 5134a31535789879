/*
 * Holds the script language as constant data, one row for each verb, and contains no code that
 * runs. A row joins what a program needs to check a step (the verb and the kinds of its arguments)
 * with what a person needs to write it (the usage and the meaning), so the check and the help
 * cannot drift apart. The order of the rows is simply the order in which a reader of the table
 * meets them. A new step needs its row here as well as the code that plays it.
 */
#pragma once
// The script steps: what each takes and what it does. The parser checks a line against its row;
// velor-host --help prints the table. Kept free of other headers so the host can print it.

namespace uiscript {

// The rows fill these members by position, and all four have the same type, so two texts swapped
// in a row still compile. Keep the order of the members and of the rows' texts the same.
struct StepSyntax {
  const char* verb;
  // Each argument: a string in double quotes ('s'), a bare word ('w') or either ('*').
  const char* args;
  // Where one verb has two forms, both stand here with a bar between them, as for file and print.
  const char* usage;    // the step as written, with its argument names
  const char* meaning;  // one line
};

// The length of args is the number of arguments: cell has "wwws", so a window and grid, a row, a
// column and one quoted text. The pattern tells only quoted from bare: that ROW is a number from
// 1, or that KIND is one of four words, cannot be said here. No empty row closes the table, so
// walk it by its array size.
inline constexpr StepSyntax kSteps[] = {
    {"click", "w", "click WIN.COMP", "press a button, menu item or check box as a person would"},
    {"dblclick", "w", "dblclick WIN.COMP", "double-click a control (a grid: its current row) as a person would"},
    {"type", "ws", "type WIN.COMP \"text\"", "focus the control and replace its text, as typed"},
    {"keys", "ws", "keys WIN.COMP \"text\"",
     "type the text key by key into the focused control, as a barcode reader wedged in the keyboard does"},
    {"run", "w", "run WIN.COMP",
     "run a button's click as the window's own code does, shown or hidden: for what a window holds and no "
     "person reaches (the title list's hidden cheque request)"},
    {"key", "ww", "key WIN[.COMP] KEY", "press a key: Enter, Esc, Tab, F3, Insert, Delete, Ctrl+S, Alt+F4, ...; in a text box Ctrl+A selects "
     "all, Ctrl+C copies the selection and Ctrl+V puts what was copied, as a clerk copies from box to box"},
    {"focus", "w", "focus WIN.COMP", "move the focus to the control"},
    {"choose", "ws", "choose WIN.COMP \"item\"", "pick a combo, lookup combo or radio group item by its text"},
    {"cell", "wwws", "cell WIN.GRID ROW COLUMN \"text\"", "type into a grid cell (ROW from 1, COLUMN by field name)"},
    {"typecell", "wwws", "typecell WIN.GRID ROW COLUMN \"text\"",
     "type into a grid cell and leave its editor open, as a person still typing (Enter or Esc ends the edit)"},
    {"select", "ww", "select WIN.GRID ROW", "move to a grid row"},
    {"pick", "www", "pick WIN.GRID ROW Ctrl|Shift",
     "click a grid row with Ctrl held (add it to the rows picked, or let it go) or with Shift held (pick the rows "
     "from the one clicked last); Ctrl+A is the key step"},
    {"header", "w*", "header WIN.GRID COLUMN", "click a column's title (COLUMN by field name or \"caption\")"},
    {"toggle", "www", "toggle WIN.GRID ROW COLUMN", "click a check-box cell"},
    {"button", "www", "button WIN.GRID ROW COLUMN", "click a cell's search button"},
    {"message", "ws", "message KIND \"text\"",
     "the next dialog is a message of KIND (error, warning, information, confirmation) with exactly this text"},
    {"answer", "w", "answer BUTTON", "after a message step: answer it with BUTTON (OK, Yes, No, Cancel, ...)"},
    {"file", "*", "file \"path\" | file cancel", "the next dialog is an open or save dialog: give it the path, or cancel it"},
    {"print", "w", "print COPIES | print cancel",
     "the next dialog is the print dialog: print COPIES copies on the printer it offers, or cancel it"},
    {"window", "w", "window WIN", "a window of that name is shown now (modal or not)"},
    {"closed", "w", "closed WIN", "that window is gone"},
    {"wait", "w", "wait WIN",
     "let time pass while that window is up: its timers run until it closes by itself (a wait the person does not "
     "give up; at most 60 s)"},
    {"expect", "ws", "expect WIN[.COMP].PROPERTY \"value\"",
     "a property (Caption, Text, Enabled, Visible, ReadOnly, Checked, RowCount, a grid column or dataset field) "
     "reads value"},
    {"sql", "ss", "sql \"statement\" \"value\"",
     "the statement's first column of its first row, as the server writes it ('' for NULL or no row), is value; "
     "between a message step and its answer it runs while that message is up"},
    {"screenshot", "s", "screenshot \"FILE.png\"",
     "save what is on screen now as a PNG: the active window, or the message dialog over it when the step comes "
     "right before that dialog's message step"},
};

}  // namespace uiscript
