#include "modality/ChavePix.h"

#include "modality/CorteBoleto.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/FieldEntry.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Types.h"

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

namespace {

bool TelefoneCompleto(std::string_view chave) {
  if (chave.size() != 13 && chave.size() != 14) return false;
  if (chave.substr(0, 3) != "+55") return false;
  return chave.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string ChaveColada(std::string_view tipo, std::string_view texto) {
  const std::string aparada = data::PlainLine(texto);
  if (tipo == kTipoCpfCnpj) return DigitosDoCodigo(aparada);
  if (tipo != kTipoTelefone) return aparada;
  const std::optional<std::string> d = DigitosLidos(aparada, "+");
  if (!d || d->empty()) return aparada;
  const std::string soDigitos = d->substr(d->front() == '+' ? 1 : 0);
  if (soDigitos.find('+') != std::string::npos) return aparada;
  // As typing gives it: a number without its country code gets "+55".
  if (d->front() == '+' || (soDigitos.size() >= 12 && soDigitos.rfind("55", 0) == 0)) return "+" + soDigitos;
  return "+55" + soDigitos;
}

SaidaChave SaidaChavePix(std::string_view tipo, std::string_view digitada) {
  // A blank from a web page or a PDF is a blank, a mark no one sees is none, and blanks around are no
  // part of the supplier's key: the bank is sent the key in its plain form.
  const std::string umaLinha = rtl::PlainCode(digitada);
  const std::string_view chaveDigitada = rtl::Trim(umaLinha).empty() ? digitada : std::string_view(umaLinha);
  const bool porDigitos = tipo == kTipoCpfCnpj || tipo == kTipoTelefone;
  const std::string lida = porDigitos ? ChaveColada(tipo, chaveDigitada) : std::string(chaveDigitada);
  const std::string_view chave = porDigitos && !rtl::Trim(chaveDigitada).empty() ? std::string_view(lida) : chaveDigitada;
  const std::string aparada = rtl::Trim(chave);
  if (tipo == kTipoEmail && !aparada.empty() && chave.find('@') == std::string_view::npos) return {kMsgChaveEmail, {}};
  if (tipo == kTipoCpfCnpj && !aparada.empty() && aparada.size() != 11 && aparada.size() != 14)
    return {kMsgChaveCpfCnpj, {}};
  if (tipo == kTipoCpfCnpj && !aparada.empty() &&
      !(aparada.size() == 11 ? payables::CPFValido(aparada) : payables::CNPJValido(aparada)))
    return {kMsgChaveCpfCnpjDigito, {}};
  if (tipo == kTipoTelefone && !aparada.empty() && !TelefoneCompleto(aparada)) return {kMsgChaveTelefone, {}};
  if (tipo == kTipoEmail && static_cast<int>(ui::Utf8ToU32(aparada).size()) > LimiteChavePix(tipo)) return {kMsgChaveEmailLonga, {}};
  if (tipo == "04" && static_cast<int>(ui::Utf8ToU32(aparada).size()) > LimiteChavePix(tipo)) return {kMsgChaveAleatoriaLonga, {}};
  // The bank's remittance file takes the key as the original wrote it: in upper case, every kind.
  return {nullptr, rtl::AnsiUpperCase(aparada.empty() ? std::string(chave) : aparada)};
}

}  // namespace modality
