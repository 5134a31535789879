#include "modality/ChavePix.h"

#include "platform/rtl/Strings.h"

namespace modality {

int LimiteChavePix(std::string_view tipo) {
  for (const TipoChavePix& t : kTiposChavePix)
    if (tipo == t.codigo) return t.limite;
  return kLimiteSemTipo;
}

Tecla TeclaChavePix(std::string_view tipo, std::string_view textoAntes, char tecla) {
  Tecla r;
  const bool digito = tecla >= '0' && tecla <= '9';
  if ((tipo == kTipoTelefone || tipo == kTipoCpfCnpj) && !digito && tecla != '\b') r.aceita = false;
  if (tipo == kTipoTelefone && textoAntes.size() == 1 && textoAntes[0] >= '0' && textoAntes[0] <= '9')
    r.texto = "+55" + std::string(textoAntes);
  return r;
}

SaidaChave SaidaChavePix(std::string_view tipo, std::string_view chave) {
  const std::string aparada = rtl::Trim(chave);
  if (tipo == kTipoEmail && !aparada.empty() && chave.find('@') == std::string_view::npos) return {kMsgChaveEmail, {}};
  if (tipo == kTipoCpfCnpj && !aparada.empty() && aparada.size() != 11 && aparada.size() != 14)
    return {kMsgChaveCpfCnpj, {}};
  // The bank's remittance file takes the key as the original wrote it: in upper case, every kind.
  return {nullptr, rtl::AnsiUpperCase(chave)};
}

}  // namespace modality
