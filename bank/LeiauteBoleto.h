#pragma once
// How every reader of the bank-slip layout rows (VELOR_FIN.CONFIG_BOLETO) cuts a barcode or typed
// line: the rows of one layout and kind in ORDEM order, each naming a piece (POSICAO, from 1, and
// TAMANHO characters) and the field that takes it; the first row of a field sets it and the later
// ones append their pieces. A field name is an identifier checked against a column list, never
// statement text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace data {
class DataSet;
}

namespace bank {

// The piece of the input a row names.
struct Pedaco {
  std::optional<int64_t> posicao, tamanho;
};
// Whether the piece lies inside an input of that many characters: a position from 1, a size not
// negative, its last character within the input.
bool Cabe(const Pedaco& p, size_t tamanhoEntrada);
// The position of the piece's last character, when the row gives both its position and its size.
std::optional<int64_t> UltimaPosicao(const Pedaco& p);

// The pieces joined, or the first piece that does not fit (and no text).
struct Corte {
  std::string texto;
  std::optional<Pedaco> foraDaEntrada;
};
Corte Corta(std::string_view entrada, std::span<const Pedaco> pedacos);

struct LinhaConfigBoleto {
  int64_t ordem = 0;
  std::string nomeCampo;
  Pedaco pedaco;
  std::optional<std::string> idTipoCodbar;  // the barcode type's key as the database gives it
  std::string descricao = {};               // the field's caption, when the dataset has it
};

// The characters of the code a layout kind cuts: 44 in the barcode (TIPO 0), 47 in the typed line (1).
int64_t TamanhoDoCodigo(int64_t tipo);
// A row as the clerk knows it: its caption and the column it fills ("CAMPO LIVRE 1 (CAMPO_LIVRE)").
std::string NomeDaLinha(const LinhaConfigBoleto& l);
// The refusal of a row whose piece runs past the code of its kind; nullopt when it ends inside it.
std::optional<std::string> RecusaAlemDoCodigo(const LinhaConfigBoleto& l, int64_t tipo);

// A row's position and size as typed (a box left empty is nullopt), before any column rounds them.
struct PedacoDigitado {
  std::optional<double> posicao, tamanho;
};
// The box of the row dialog a refusal sends the clerk back to.
enum class CaixaDoPedaco { Posicao, Tamanho };
struct RecusaDoPedaco {
  std::string mensagem;
  CaixaDoPedaco caixa;
};
// The refusal of a row no reader can cut whole: a position or a size that is not a whole number
// from 1, or a piece that runs past the code of its kind; nullopt for a row that lies inside it.
std::optional<RecusaDoPedaco> RecusaDoPedacoDigitado(const LinhaConfigBoleto& l, const PedacoDigitado& p,
                                                     int64_t tipo);
// ... the same for a stored row, whose numbers are whole already.
std::optional<RecusaDoPedaco> RecusaDaLinha(const LinhaConfigBoleto& l, int64_t tipo);
// A stored row whose piece does not start inside the code or gives no character: a reader would
// cut a field shorter or shifted by it.
bool ForaDoInicio(const Pedaco& p);

// The rows of an open dataset of CONFIG_BOLETO or V_CONFIG_BOLETO (ORDEM, NOME_CAMPO, POSICAO,
// TAMANHO, ID_TIPO_CODBAR and, when selected, DESCRICAO), from its first row; the dataset is left on
// its last row.
std::vector<LinhaConfigBoleto> LeLinhasConfigBoleto(data::DataSet& aberto);
// The dataset's current row, as above.
LinhaConfigBoleto LeLinhaConfigBoleto(data::DataSet& ds);

class LeiauteBoleto {
 public:
  LeiauteBoleto() = default;
  // The rows of one layout and kind, in any order: they are kept in ORDEM order (equal ORDEM in the
  // order given).
  explicit LeiauteBoleto(std::vector<LinhaConfigBoleto> linhas);

  const std::vector<LinhaConfigBoleto>& Linhas() const { return linhas_; }
  // The rows that name the field (trimmed, any letter case), in ORDEM order.
  std::vector<const LinhaConfigBoleto*> LinhasDoCampo(std::string_view nome) const;
  // The highest position the layout uses (the largest POSICAO + TAMANHO - 1); 0 without rows.
  int64_t PosicaoFinal() const;
  // An input fits when it reaches the highest position and every row's piece lies inside it.
  bool Cabe(std::string_view entrada) const;
  // The field's characters; nullopt when no row names it or a piece of it lies outside the input.
  std::optional<std::string> Campo(std::string_view entrada, std::string_view nome) const;
  // Every field the input gives, in the order of each field's first row, the name as the column
  // list spells it; a row whose name is not in colunas is left out. Empty when the input does not fit.
  std::vector<std::pair<std::string, std::string>> Campos(std::string_view entrada,
                                                          const std::vector<std::string>& colunas) const;

 private:
  std::vector<LinhaConfigBoleto> linhas_;
};

// The column list's spelling of the name (trimmed, any letter case); nullopt when it is not there,
// or is empty.
std::optional<std::string> NomeDaColuna(std::string_view nome, const std::vector<std::string>& colunas);

// The columns of VELOR_FIN.TITULO_PAGAR, as the dictionary gives them: the names a layout row may take.
inline constexpr const char* kSqlColunasTituloPagar =
    "select column_name \"Nome do Campo\" from all_tab_columns\n"
    "where OWNER = 'VELOR_FIN' AND TABLE_NAME = 'TITULO_PAGAR'";
std::vector<std::string> ColunasTituloPagar();

}  // namespace bank
