#pragma once
// The barcode reader of the payment-modality window: its parameter row turned into port settings, and
// the edit a scanned code goes to. Pure: the window reads the row and sets the edit.

#include <optional>
#include <string>
#include <string_view>

#include "platform/serial/ComPort.h"

namespace modality {

inline constexpr const char* kMsgLeitorConexao =
    "Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no cadastro de "
    "parâmetros ou no botão \"Leitor\" desta Tela!";
inline constexpr const char* kMsgLeitorSemBanco = "Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!";
inline constexpr const char* kLeitorAtivado = "Leitor CodBar ativado";
inline constexpr const char* kLeitorDesativado = "Leitor CodBar desativado";

// A row of velor_pcp.parametro_balanca as the set-up reads it (null columns empty).
struct ParametroLeitor {
  std::string porta;
  std::optional<int64_t> bitsSegundo;
  std::optional<int64_t> bitsDados;
  std::string bitsParada;  // the number as canonical text ("1", "1.5", "2")
  std::string paridade;
  std::string controleFluxo;
};

// The settings the row gives over the ones the port has: the rates and data sizes it knows, else the
// previous one; stop bits 1, 1.5 or else 2; parity by its Portuguese name, else space; flow control by
// name, else the previous one.
serial::PortSettings AplicaParametroLeitor(const serial::PortSettings& anterior, const ParametroLeitor& p);

// The edit that a packet goes to for the row's paying bank, kind and (for 237) Bradesco layout;
// nullptr for a bank without a barcode page.
const char* EditDoLeitor(int64_t banco, std::string_view modalidade, std::string_view leiautePagfor);

}  // namespace modality
