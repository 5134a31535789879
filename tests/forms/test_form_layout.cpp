// The one layout of stored forms (what scripts/format-forms writes and the build insists on): a change to
// one property is a change of one line, and the rewrite never changes what the file builds.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/ui/forms/FormLayout.h"
#include "platform/ui/forms/FormTree.h"

namespace {

using ui::stored::Layout;

// One rewrite: the text given and the exact text expected back. The description names the case in
// a failure.
struct LayoutCase {
  const char* what;
  const char* given;
  const char* laid;
};

// A statement whose criterion line is longer than 120 columns, with the markers the code toggles.
const char* const kLongSql =
    "object F: TF\n"
    "  object Q: TQuery\n"
    "    SQL = |\n"
    "      SELECT T.SEQUENCIAL_TITULO_PAGAR\n"
    "        FROM VELOR_FIN.TITULO_PAGAR T\n"
    "       WHERE 1 = 1\n"
    "      /*CRITERIO-U2(I)*/ AND EXISTS (SELECT 1 FROM VELOR_FIN.ESPECIE_TITULO_USUARIO EU WHERE EU.ID_ESPECIE_TITULO = "
    "T.SEQUENCIAL_ESPECIE_TITULO AND EU.USUARIO = :USUARIO) /*CRITERIO-U2(F)*/\n"
    "  end\n"
    "end\n";

// Each entry fixes one rule by an example. Two properties stay on the object's line and four are
// split. Width is counted in characters: the caption of ã letters takes two bytes per letter in
// UTF-8, which would pass 120 in bytes, yet its line stays whole. Blank lines at the end of a text
// block are dropped, while two between objects become one.
const LayoutCase kCases[] = {
    {"a few properties stay on the object's line; more get a line each",
     "object F: TF\n"
     "  object L: TLabel\n"
     "    Caption = 'a'; Bounds = 1, 2, 3, 4\n"
     "  end\n"
     "  object E: TEdit Left = 1; Top = 2; Width = 3; Height = 4 end\n"
     "end\n",
     "object F: TF\n"
     "  object L: TLabel Caption = 'a'; Bounds = 1, 2, 3, 4 end\n"
     "  object E: TEdit\n"
     "    Left = 1\n"
     "    Top = 2\n"
     "    Width = 3\n"
     "    Height = 4\n"
     "  end\n"
     "end\n"},
    {"an object holding others has its properties on lines of their own",
     "object F: TF Caption = 'x'; object P: TPanel Align = alTop end end",
     "object F: TF\n"
     "  Caption = 'x'\n"
     "  object P: TPanel Align = alTop end\n"
     "end\n"},
    {"comments stay before what they precede, and a comment after code stays on that line",
     "# the window\n"
     "inherited F: TF\n"
     "      # the panel\n"
     "  inherited P   Caption = 'it''s' end\n"
     "  object Q: TQuery  # no rows yet\n"
     "    Active = False\n"
     "    # last\n"
     "  end\n"
     "end\n",
     "# the window\n"
     "inherited F: TF\n"
     "  # the panel\n"
     "  inherited P Caption = 'it''s' end\n"
     "  object Q: TQuery # no rows yet\n"
     "    Active = False\n"
     "    # last\n"
     "  end\n"
     "end\n"},
    {"a text block moves with its property, its own indentation kept; one blank line is kept, two become one",
     "object F: TF\n"
     "      object Q: TQuery\n"
     "        SQL = |\n"
     "              SELECT A\n"
     "\n"
     "                FROM B\n"
     "\n"
     "\n"
     "      end\n"
     "\n"
     "\n"
     "  object D: TDataSource DataSet = Q end\n"
     "end\n",
     "object F: TF\n"
     "  object Q: TQuery\n"
     "    SQL = |\n"
     "      SELECT A\n"
     "\n"
     "        FROM B\n"
     "  end\n"
     "\n"
     "  object D: TDataSource DataSet = Q end\n"
     "end\n"},
    {"collection items follow the rule of objects; sets and composites are spaced one way",
     "object F: TF\n"
     "  BorderIcons = [biSystemMenu,biMinimize]\n"
     "  Fields = < item FieldName = 'A'; Size = 3 end\n"
     "    item FieldName = 'B'; Size = 4; DisplayLabel = 'b'; Visible = False end >\n"
     "  Empty = < >\n"
     "end\n",
     "object F: TF\n"
     "  BorderIcons = [biSystemMenu, biMinimize]\n"
     "  Fields = <\n"
     "    item FieldName = 'A'; Size = 3 end\n"
     "    item\n"
     "      FieldName = 'B'\n"
     "      Size = 4\n"
     "      DisplayLabel = 'b'\n"
     "      Visible = False\n"
     "    end\n"
     "  >\n"
     "  Empty = <>\n"
     "end\n"},
    {"a list too long for 120 columns has a line per entry; the object's line too long gets a line per property",
     "object F: TF\n"
     "  object C: TComboBox Items = ('aaaaaaaaaaaaaaaaaaaa' 'bbbbbbbbbbbbbbbbbbbbbbbbb' 'cccccccccccccccccccccccccc' "
     "'dddddddddddddddddddddddddddddddddd' 'e') end\n"
     "  object L: TLabel Caption = 'Ação ação ação ação ação ação ação ação ação ação ação ação ação ação ação'; "
     "Width = 100 end\n"
     "  object M: TLabel Caption = 'ãããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããã'; "
     "Width = 1 end\n"
     "end\n",
     "object F: TF\n"
     "  object C: TComboBox\n"
     "    Items = (\n"
     "      'aaaaaaaaaaaaaaaaaaaa'\n"
     "      'bbbbbbbbbbbbbbbbbbbbbbbbb'\n"
     "      'cccccccccccccccccccccccccc'\n"
     "      'dddddddddddddddddddddddddddddddddd'\n"
     "      'e'\n"
     "    )\n"
     "  end\n"
     "  object L: TLabel\n"
     "    Caption = 'Ação ação ação ação ação ação ação ação ação ação ação ação ação ação ação'\n"
     "    Width = 100\n"
     "  end\n"
     "  object M: TLabel Caption = 'ãããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããããã'; "
     "Width = 1 end\n"
     "end\n"},
    {"a text block's lines stay as written, however long: the SQL is the system's own text",
     kLongSql, kLongSql},
};

// What the loader sees of a file: every name, class, value, line of a list and item, in order.
void Dump(std::ostream& o, const std::vector<ui::stored::Property>& props);
// Writes the kind, the text in braces, each line in brackets and each item in parentheses. The
// delimiters keep unlike values apart: a list of 'a' and 'b' gives [a][b], while a single 'ab'
// gives [ab]. Items hold properties and properties hold values, so this calls the property
// overload, which has to be declared before it.
void Dump(std::ostream& o, const ui::stored::Value& v) {
  o << v.kind << '{' << v.text << '}';
  for (const std::string& l : v.lines) o << '[' << l << ']';
  for (const ui::stored::Item& it : v.items) {
    o << "item(";
    Dump(o, it.properties);
    o << ')';
  }
}
// Keeps the order of the properties, so a rewrite that merely swapped two of them would show up as
// a difference.
void Dump(std::ostream& o, const std::vector<ui::stored::Property>& props) {
  for (const ui::stored::Property& p : props) {
    o << p.name << '=';
    Dump(o, p.value);
    o << '\n';
  }
}
// Children are written before the closing "end", so a child moved out to become a sibling changes
// the dump. Comments and line breaks of the source are not written, which lets two differently
// laid files compare equal.
void Dump(std::ostream& o, const ui::stored::Node& n) {
  o << n.inherited << n.name << ':' << n.className << '\n';
  Dump(o, n.properties);
  for (const ui::stored::Node& c : n.children) Dump(o, c);
  o << "end\n";
}
// Turns a file into a text that depends only on what the parser returns. Comparing two such
// strings checks whole trees without an equality operator for nodes, and a failure shows where
// they part.
std::string Built(const std::string& text) {
  std::ostringstream o;
  Dump(o, ui::stored::Parse(text));
  return o.str();
}

// Checks each case in three ways: the exact layout, that laying it out again gives the same text,
// and that both versions parse to the same tree. The last check is what catches a rewrite that
// looks right but loses or alters a value.
TEST(FormLayout, RewritesIntoTheOneLayoutWithoutChangingWhatTheFileBuilds) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string laid = Layout(c.given);
    EXPECT_EQ(laid, c.laid);
    // Without this, a file already laid out could change each time it is rewritten and never match
    // its own layout.
    EXPECT_EQ(Layout(laid), laid) << "a second rewrite changes nothing";
    // The comparison goes back to the text given, not to the expected one, so a mistake made in
    // writing the expected layout cannot hide a lost property.
    EXPECT_EQ(Built(laid), Built(c.given));
  }
}

TEST(FormLayout, ALongLineOfATextBlockReachesTheStatementByteForByte) {
  // The text goes through the rewrite first and is parsed afterwards, so the check covers the
  // layout and the reading of text blocks together.
  const ui::stored::Node root = ui::stored::Parse(Layout(kLongSql));
  // Both counts are asserted before the indexing below, as a missing child or property would
  // otherwise be read out of range.
  ASSERT_EQ(root.children.size(), 1u);
  ASSERT_EQ(root.children[0].properties.size(), 1u);
  // The block's common indentation goes and the rest stays: SELECT stands at six blanks and moves
  // to none, FROM at eight keeps two, WHERE at seven keeps one. Lines are joined by CR LF, with
  // none after the last.
  EXPECT_EQ(root.children[0].properties[0].value.text,
            "SELECT T.SEQUENCIAL_TITULO_PAGAR\r\n"
            "  FROM VELOR_FIN.TITULO_PAGAR T\r\n"
            " WHERE 1 = 1\r\n"
            "/*CRITERIO-U2(I)*/ AND EXISTS (SELECT 1 FROM VELOR_FIN.ESPECIE_TITULO_USUARIO EU WHERE EU.ID_ESPECIE_TITULO = "
            "T.SEQUENCIAL_ESPECIE_TITULO AND EU.USUARIO = :USUARIO) /*CRITERIO-U2(F)*/");
}

// The layout function must refuse a file it cannot parse by throwing, rather than return a partly
// rewritten text.
TEST(FormLayout, AFaultyFileIsReportedWithItsLine) {
  try {
    // The quote opened on the second line is never closed before that line ends.
    Layout("object F: TF\n  Caption = 'x\nend\n");
    // Reached only when Layout returns without throwing; a ParseError jumps straight to the
    // handler.
    FAIL() << "no error";
  } catch (const ui::stored::ParseError& e) {
    // Lines count from one. The error names the line where the string was opened, not the "end"
    // line that follows it.
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(e.message, "unterminated string");
  }
}

}  // namespace
