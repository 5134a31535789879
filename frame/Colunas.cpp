#include "frame/Colunas.h"

#include "platform/ui/data/EntryMarks.h"

namespace frame {

namespace {

using data::EntryMark;

// Digits and places come from the column's type (NUMBER(3), NUMBER(15,2), VARCHAR2(7)); a code kept in a
// text column is bounded by its length. The digits given here serve a field whose type the layer does not
// carry (a payment row's copy of the supplier's account).
constexpr data::ColumnKind kColunas[] = {
    // Codes from 1: banks, agencies, accounts and the registries' keys.
    {"CODIGO_BANCO", EntryMark::Code, 3},
    {"CODIGO_BANCO_FORNECEDOR", EntryMark::Code, 3},
    {"CODIGO_BANCO_MODALIDADE", EntryMark::Code, 3},
    {"CODIGO_AGENCIA_FORNECEDOR", EntryMark::Code, 5},
    {"CONTA_CORRENTE_FORNECEDOR", EntryMark::Code, 15},
    {"CODIGO_INDICE", EntryMark::Code},
    {"CODIGO_TIPO_BAIXA", EntryMark::Code},
    {"CODIGO_HISTORICO_BANCARIO", EntryMark::Code},
    {"CODIGO_EMPRESA", EntryMark::Code},
    {"CODIGO_EMPRESA_LOCAL", EntryMark::Code},
    {"CODIGO_FORNECEDOR", EntryMark::Code},
    {"CODIGO_FAVORECIDO", EntryMark::Code},
    {"CODIGO_OBJETO_CUSTO", EntryMark::Code},
    {"CODIGO_EMPENHO", EntryMark::Code},
    {"CODIGO_MOTIVO_ALEGACAO", EntryMark::Code},
    {"ID_CONTRATO", EntryMark::Code},
    {"ID_OCORRENCIA_PAGAR", EntryMark::Code},
    {"ID_TIPO_CODBAR", EntryMark::Code},
    {"OCORRENCIA_ACRESCIMO", EntryMark::Code},
    {"OCORRENCIA_DESCONTO", EntryMark::Code},
    {"QUANTIDADE_LINHAS", EntryMark::Code},
    {"LARGURA", EntryMark::Code},
    {"EXERCICIO", EntryMark::Code},
    {"CODIGO_MUNICIPIO", EntryMark::Code},
    // Counts from 0.
    {"ORDEM", EntryMark::Count},
    {"QUANTIDADE_APROVACAO", EntryMark::Count},
    {"RECONHECIMENTO_DIVIDA", EntryMark::Count},
    {"DIGITO_CODIGO_BARRA", EntryMark::Count},
    // A slip's currency code and due-date factor: digits kept in text, bounded by its length.
    {"TITULO_PAGAR_MODALIDADE.MOEDA", EntryMark::Count},
    {"FATOR_VENCIMENTO", EntryMark::Count},
    // The connectivity seal's two digits.
    {"DIGITO_LACRE_CONECT_SOCIAL", EntryMark::Count},
    // A slip row's position and size: whole numbers, whose range the registry names in its own words.
    {"POSICAO", EntryMark::Whole},
    {"TAMANHO", EntryMark::Whole},
    // The cheque layout's lines and columns, as the layout gives them.
    {"LINHA_VALOR", EntryMark::Whole},
    {"COLUNA_VALOR", EntryMark::Whole},
    {"LINHA_EXTENSO1", EntryMark::Whole},
    {"COLUNA_EXTENSO1", EntryMark::Whole},
    {"LINHA_EXTENSO2", EntryMark::Whole},
    {"COLUNA_EXTENSO2", EntryMark::Whole},
    {"LINHA_NOMINAL", EntryMark::Whole},
    {"COLUNA_NOMINAL", EntryMark::Whole},
    {"LINHA_DATA", EntryMark::Whole},
    {"COLUNA_DATA", EntryMark::Whole},
    {"LINHA_ANO", EntryMark::Whole},
    {"COLUNA_ANO", EntryMark::Whole},
    {"COLUNA_VALOR_CHEQUE2", EntryMark::Whole},
    {"COLUNA_EXTENSO1_CHEQUE2", EntryMark::Whole},
    {"COLUNA_EXTENSO2_CHEQUE2", EntryMark::Whole},
    {"COLUNA_NOMINAL_CHEQUE2", EntryMark::Whole},
    {"COLUNA_DATA_CHEQUE2", EntryMark::Whole},
    {"COLUNA_ANO_CHEQUE2", EntryMark::Whole},
    {"COLUNA_VALOR_CHEQUE3", EntryMark::Whole},
    {"COLUNA_EXTENSO1_CHEQUE3", EntryMark::Whole},
    {"COLUNA_EXTENSO2_CHEQUE3", EntryMark::Whole},
    {"COLUNA_NOMINAL_CHEQUE3", EntryMark::Whole},
    {"COLUNA_DATA_CHEQUE3", EntryMark::Whole},
    {"COLUNA_ANO_CHEQUE3", EntryMark::Whole},
    // Check digits of agencies and accounts.
    {"DIGITO_AGENCIA_FORNECEDOR", EntryMark::Digit},
    {"DIGITO_CONTA_FORNECEDOR", EntryMark::Digit},
    // A title's, a payment row's or a cost line's value: its window judges zero and below in its own words.
    {"VALOR", EntryMark::Sum},
    // Amounts, never negative.
    {"VALOR_DOCUMENTO", EntryMark::Amount},
    {"MULTA", EntryMark::Amount},
    {"MORA_DIARIA", EntryMark::Amount},
    {"DESPESAS", EntryMark::Amount},
    {"VALOR_JUROS", EntryMark::Amount},
    {"TAXA_BOLETO", EntryMark::Amount},
    {"DESCONTO_DIARIO", EntryMark::Amount},
    {"DESCONTO", EntryMark::Amount},
    {"MARGEM_VALOR", EntryMark::Amount},
    {"VALOR_FECHAMENTO_CAMBIO", EntryMark::Amount},
    {"VALOR_HONORARIO", EntryMark::Amount},
    {"VALOR_OUTRAS_ENTIDADES", EntryMark::Amount},
    {"VALOR_RECEITA_BRUTA_ACUMULADA", EntryMark::Amount},
    // The title's fine and interest percentages keep the places typed: a daily rate of 0,033 % is
    // figured on them before the row is stored.
    {"JUROS_MULTA", EntryMark::Rate},
    {"JUROS_MORA", EntryMark::Rate},
    // Texts where the same name is a number elsewhere.
    {"CODIGO_COMUNICACAO", EntryMark::Text},
    {"FINALIDADE_DOC", EntryMark::Text},
    // Codes kept in text: a code past the text's length is refused whole, never cut into another one
    // (another vehicle, another kind, another tax). The INSS payment code's dialog judges it in its words
    // at save.
    {"PARAMETRO_PAGAMENTO_INSS.CODIGO", EntryMark::TextCode},
    {"PARAMETRO_PAGAMENTO_ELETRONICO.CODIGO_ESPECIE_MOVIMENTO", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.RENAVAM", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.NOVO_RENAVAM", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.PLACA", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.UNIDADE_FEDERATIVA", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.CODIGO_RECEITA_TRIBUTO", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.NUMERO_REFERENCIA_TRIBUTO", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.NUMERO_PARCELA_NOTIFICACAO", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.INSCRICAO_ESTADUAL", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.CODIGO_DIVIDA_ATIVA", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.ID_FGTS", EntryMark::TextCode},
    {"TITULO_PAGAR_MODALIDADE.NUMERO_LACRE_CONECT_SOCIAL", EntryMark::TextCode},
};

}  // namespace

std::span<const data::ColumnKind> Colunas() { return kColunas; }

void DeclaraColunas() { data::DeclareColumnKinds(kColunas); }

void NomeiaCaixa(ui::CustomEdit& caixa, const char* coluna) {
  DeclaraColunas();
  ui::NameEntry(caixa, coluna);
}

}  // namespace frame
