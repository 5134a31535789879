// The banks of the payment-modality window whose kinds come from the database: for the row's kind, the
// page routine shows the page of the kind's group and enables what the group needs; the clearing
// routine, on a new row only, empties what the group does not use and writes its fixed values. What
// differs per bank is modality/Bancos_rules; the order of the steps is here.

#include <string>

#include "frame/U_VELOR.h"
#include "frame/U_VELOR_Controles.h"
#include "modality/Modalidade_rules.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace modality {

namespace {

bool Vazio(const data::Field& f) { return f.IsNull() || f.AsString().empty(); }
bool Em(const char* lista, const std::string& codigo) { return lista && !codigo.empty() && NaLista(lista, codigo); }

ui::Control* ControleDe(rtl::Component& janela, const char* nome) {
  return nome ? dynamic_cast<ui::Control*>(janela.FindComponent(nome)) : nullptr;
}

void Habilita(rtl::Component& janela, const char* nome, bool on) {
  if (ui::Control* c = ControleDe(janela, nome)) c->SetEnabled(on);
}

void Mostra(rtl::Component& janela, const char* nome, bool on) {
  if (ui::Control* c = ControleDe(janela, nome)) c->SetVisible(on);
}

void Editavel(rtl::Component& janela, const char* nome, bool on) {
  if (auto* c = dynamic_cast<ui::WinControl*>(ControleDe(janela, nome))) frame::SetaEditavel(c, on);
}

std::string TextoAparado(rtl::Component& janela, const char* nome) {
  ui::Control* c = ControleDe(janela, nome);
  return c ? rtl::Trim(c->Text()) : std::string();
}

// The bank-name label emptied, and the barcode-type label takes its caption.
void EsvaziaRotulos(rtl::Component& janela, const RegrasBaseDados& b) {
  ui::Control* banco = ControleDe(janela, b.rotuloBanco);
  if (banco) banco->SetCaption("");
  if (ui::Control* tipo = ControleDe(janela, b.rotuloTipo)) tipo->SetCaption(banco ? banco->Caption() : "");
}

}  // namespace

// "Run the exit of" a control: the handler its file binds, when it has one.
void TF_Titulo_Pagar_Detalhe_Modalidade::ExecutaSaida(const char* nome) {
  auto* c = dynamic_cast<ui::WinControl*>(ControleDe(*this, nome));
  if (c && c->OnExit) c->OnExit(c);
}

// ---------------------------------------------------------------- the page routines

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraPaginaBanco(const RegistroBanco& banco) {
  const RegrasBaseDados& b = *banco.baseDados;
  data::Query& r = Linha();
  const std::string codigo = CodigoDaLinha();
  auto& pc = dynamic_cast<ui::PageControl&>(*Componente(b.pageControl));
  pc.SetVisible(false);
  for (int i = 0; i < pc.PageCount(); ++i) pc.Pages(i)->SetTabVisible(false);
  Mostra(*this, banco.favorecido, true);
  if (b.limpaNaInsercao && EmInsercao()) {
    r.FieldByName("CODIGO_COMPENSACAO").Clear();
    r.FieldByName("TIPO_CHAVE").Clear();
  }
  auto mostraPagina = [&](const char* nome) {
    auto& p = dynamic_cast<ui::TabSheet&>(*Componente(nome));
    pc.SetVisible(true);
    pc.SetActivePage(&p);
    p.SetTabVisible(true);
  };
  const data::Field& bancoFornecedor = r.FieldByName("CODIGO_BANCO_FORNECEDOR");
  const bool temBancoFornecedor = !bancoFornecedor.IsNull() && bancoFornecedor.AsFloat() > 0;

  if (Em(b.credito, codigo)) {
    mostraPagina(b.paginaCredito);
    if (banco.codigo == 41) return CreditoBanrisul(codigo);
    if (banco.codigo == 422) {
      const bool cheque = codigo == "CHQ";
      Mostra(*this, "pnlSafraCamaraCompensacao", !cheque);
      if (!cheque) {
        tabSafraContaCorrente->SetCaption("DOC / TED / Crédito em Conta");
        rgpSafraCamaraCompensacao->SetItemIndex(codigo == "DOC" ? 0 : codigo == "TED" ? 1 : 2);
        rgpSafraCamaraCompensacao->SetEnabled(false);
      } else {
        tabSafraContaCorrente->SetCaption("Cheque Administrativo");
      }
      for (const char* e : {"edtSafraAgenciaFornecedor", "edtSafraBancoFornecedor", "edtSafraDigitoAgenciaFornecedor",
                            "edtSafraContaCorrenteFornecedor", "edtSafraDigitoContaCorrenteFornecedor"})
        Editavel(*this, e, true);
      Habilita(*this, "btnSafraBancoFornecedor", true);
      if (temBancoFornecedor) ExecutaSaida(b.bancoFavorecido);
      rgSafraTipoDocumento->SetItemIndex(5);
      rgSafraCodigoOcorrencia->SetItemIndex(0);
      return;
    }
    Habilita(*this, b.camara, true);
    if (temBancoFornecedor) ExecutaSaida(b.bancoFavorecido);
    CompensacaoDoCredito(b, codigo);
    return;
  }
  if (Em(b.boleto, codigo)) {
    mostraPagina(b.paginaBoleto);
    if (banco.codigo == 422) tabSafraTitulo->SetCaption("Liquidação de cobrança");
    MontaGradeCamposBoleto();
    if (!TextoAparado(*this, b.bancoFavorecidoTT).empty()) ExecutaSaida(b.bancoFavorecidoTT);
    if (banco.codigo == 422) {
      if (rgSafraTipoDocumentoTT->ItemIndex() < 0) rgSafraTipoDocumentoTT->SetItemIndex(5);
      if (rgSafraCodigoOcorrenciaTT->ItemIndex() < 0) rgSafraCodigoOcorrenciaTT->SetItemIndex(0);
    }
    return;
  }
  if (Em(b.contas, codigo) && codigo == "11") {
    mostraPagina(b.paginaContas);
    auto* layout = dynamic_cast<ui::CustomRadioGroup*>(ControleDe(*this, b.layoutContas));
    AjustaLayoutTributos(layout && layout->ItemIndex() == 0 ? "B" : "L");
    return;
  }
  if (Em(b.tributo, codigo)) {
    mostraPagina(b.paginaTributo);
    for (const char* c : b.referencia) Mostra(*this, c, false);
    Mostra(*this, banco.favorecido, false);
    const bool dia = NaLista("16,18", codigo);
    ControleDe(*this, b.rotuloExercicio)->SetCaption(dia ? "Exercício (DDMMAAAA)" : "Exercício (MMAAAA)");
    dynamic_cast<ui::CustomEdit&>(*Componente(b.editExercicio)).SetMaxLength(dia ? 8 : 6);
    if (codigo == "16")
      for (const char* c : b.referencia) Mostra(*this, c, true);
    return;
  }
  if (Em(b.pix, codigo)) {
    mostraPagina(b.paginaPix);
    ckb_Sofisa_tipo_chave_pix->SetEnabled(codigo == "45");
    edt_Sofisa_chave_pix->SetEnabled(codigo == "45");
    edt_sofisa_pix_qrcode->SetEnabled(codigo == "47");
    if (EmEdicaoOuInsercao()) ckb_sofisa_tipo_do_pagamento->SetItemIndex(0);
  }
}

// Sofisa and Sicoob: a DOC or TED kind locks the chamber, which the kind sets on a stored row (a new
// one has it from the clearing routine); any other credit kind carries none.
void TF_Titulo_Pagar_Detalhe_Modalidade::CompensacaoDoCredito(const RegrasBaseDados& b, const std::string& codigo) {
  data::Field& compensacao = Linha().FieldByName("CODIGO_COMPENSACAO");
  if (Em(b.compensacaoPagina, codigo)) {
    Habilita(*this, b.camara, false);
    if (Linha().State() == data::DataSetState::Edit) compensacao.SetAsString(CompensacaoDoCodigo(codigo.c_str()));
    return;
  }
  // A row only looked at keeps what it holds.
  if (EmEdicaoOuInsercao()) compensacao.Clear();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CreditoBanrisul(const std::string& codigo) {
  data::Query& r = Linha();
  rgpBanrisulCamaraCompensacao->SetEnabled(true);
  pnlBanrisulPix->SetEnabled(false);
  ckb_Banrisul_tipo_chave_pix->SetEnabled(false);
  ckb_Banrisul_tipo_conta_pix->SetEnabled(false);
  frame::SetaEditavel(edt_Banrisul_chave_pix, false);
  for (const char* e : {"edtBanrisulAgenciaFornecedor", "edtBanrisulBancoFornecedor", "edtBanrisulDigitoAgenciaFornecedor",
                        "edtBanrisulContaCorrenteFornecedor", "edtBanrisulDigitoContaCorrenteFornecedor"})
    Editavel(*this, e, true);
  Habilita(*this, "btnBanrisulBancoFornecedor", true);
  const data::Field& banco = r.FieldByName("CODIGO_BANCO_FORNECEDOR");
  if (!banco.IsNull() && banco.AsFloat() > 0) ExecutaSaida("edtBanrisulBancoFornecedor");
  rgpBanrisulCamaraCompensacao->SetEnabled(!NaLista("03,05,41,43,45", codigo));
  if (NaLista("01,03,05,41,43", codigo)) {
    if (EmEdicaoOuInsercao() && codigo != "01")
      r.FieldByName("CODIGO_COMPENSACAO").SetAsString(CompensacaoDoCodigo(codigo.c_str()));
  } else if (codigo == "45") {
    pnlBanrisulPix->SetEnabled(true);
    ckb_Banrisul_tipo_conta_pix->SetEnabled(true);
    frame::SetaEditavel(edt_Banrisul_chave_pix, true);
    rgpBanrisulCamaraCompensacao->SetEnabled(false);
    ckb_Banrisul_tipo_chave_pix->SetEnabled(true);
    edt_Banrisul_chave_pix->SetEnabled(true);
    if (EmEdicaoOuInsercao()) r.FieldByName("CODIGO_COMPENSACAO").SetAsString("009");
  }
  TipoChavePixClick(ckb_Banrisul_tipo_chave_pix);
}

// ---------------------------------------------------------------- the clearing routines

void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposBanco(const RegistroBanco& banco) {
  const RegrasBaseDados& b = *banco.baseDados;
  if (!MainTable || !EmInsercao()) return;
  data::Query& r = Linha();
  const std::string codigo = CodigoDaLinha();
  const bool safra = banco.codigo == 422;
  auto limpa = [&](const std::vector<const char*>& campos, std::initializer_list<const char*> exceto = {}) {
    for (const char* c : campos) {
      bool fica = false;
      for (const char* e : exceto) fica = fica || std::string_view(c) == e;
      if (!fica) r.FieldByName(c).Clear();
    }
  };
  auto esvaziaCodBarra = [&] {
    if (ui::Control* e = ControleDe(*this, b.codBarraTT)) e->SetText("");
  };
  auto seVazio = [&](const char* campo, const char* valor) {
    if (!b.padroesSoSeVazios || Vazio(r.FieldByName(campo))) r.FieldByName(campo).SetAsString(valor);
  };

  // The supplier's kind, set by the common steps, stays: only an empty one becomes an individual.
  if (Vazio(r.FieldByName("TIPO_PESSOA_FAVORECIDO"))) r.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("F");
  r.FieldByName("TIPO_CONTRIBUINTE").SetValue(rtl::Variant(int64_t{2}));
  data::Field& bancoFornecedor = r.FieldByName("CODIGO_BANCO_FORNECEDOR");
  if (!bancoFornecedor.IsNull() && bancoFornecedor.AsFloat() == 0) bancoFornecedor.Clear();
  if (safra) {
    r.FieldByName("INDICATIVO_FORMA_PAGAMENTO").SetAsString("01");
    r.FieldByName("TIPO_DOCUMENTO").SetAsString("OUT");
  }

  if (Em(b.creditoLimpa, codigo)) {
    // Safra's page routine has locked its chamber on the kind's button.
    if (!safra) Habilita(*this, b.camara, true);
    if (safra) limpa(CamposCredito(), {"INDICATIVO_FORMA_PAGAMENTO"});
    else limpa(CamposCredito());
    esvaziaCodBarra();
    if (b.anteriorCredito && !V_ModalidadePagamento.empty() && !NaLista(b.anteriorCredito, V_ModalidadePagamento)) {
      r.FieldByName("ID_TIPO_CODBAR").Clear();
      EsvaziaRotulos(*this, b);
    }
    Q_Grid->Close();
    if (safra) {
      r.FieldByName("FINALIDADE_DOC").Clear();
    } else {
      seVazio("FINALIDADE_TED", "5");
      seVazio("FINALIDADE_DOC", "20");
      seVazio("COMP_TIPO_SERVICO", "01");
      if (rtl::Trim(r.FieldByName("INDICATIVO_FORMA_PAGAMENTO").AsString()).empty())
        r.FieldByName("INDICATIVO_FORMA_PAGAMENTO").SetAsString("01");
      if (Em(b.compensacaoLimpa, codigo)) {
        Habilita(*this, b.camara, false);
        r.FieldByName("CODIGO_COMPENSACAO").SetAsString(CompensacaoDoCodigo(codigo.c_str()));
      } else {
        r.FieldByName("CODIGO_COMPENSACAO").Clear();
      }
    }
    V_ModalidadePagamento = codigo;
    if (banco.codigo == 41 && codigo == "45") LimpaPixBanrisul();
    return;
  }
  if (Em(b.pixLimpa, codigo)) {
    limpa(CamposPixSofisa());
    return;
  }
  if (Em(b.boletoLimpa, codigo)) {
    if (safra) {
      limpa(CamposBoleto(), {"INDICATIVO_FORMA_PAGAMENTO"});
      r.FieldByName("FINALIDADE_DOC").Clear();
      r.FieldByName("ID_TIPO_CODBAR").Clear();
      EsvaziaRotulos(*this, b);
    } else {
      limpa(CamposBoleto());
      r.FieldByName("FINALIDADE_DOC").SetAsString("3");
    }
    V_ModalidadePagamento = codigo;
    return;
  }
  if (Em(b.tributoLimpa, codigo)) {
    limpa(CamposTributo());
    esvaziaCodBarra();
    EsvaziaRotulos(*this, b);
    Q_Grid->Close();
    if (codigo != "16")
      limpa({"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS",
             "DESCRICAO_PARAMETRO_PAG_INSS"});
    r.FieldByName("FINALIDADE_DOC").SetAsString("3");
    V_ModalidadePagamento = codigo;
  }
}

// A Banrisul PIX transfer goes through chamber "009", to the key, unless the key kind is the account
// itself; the supplier's registered key fills an empty one.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaPixBanrisul() {
  data::Query& r = Linha();
  r.FieldByName("CODIGO_COMPENSACAO").SetAsString("009");
  // The chamber of a PIX transfer is not the person's to choose.
  rgpBanrisulCamaraCompensacao->SetEnabled(false);
  if (ckb_Banrisul_tipo_chave_pix->ItemIndex() < 4) {
    for (const char* c : ContaFavorecido()) r.FieldByName(c).Clear();
    r.FieldByName("TIPO_CHAVE").Clear();
    r.FieldByName("CHAVE_PIX").Clear();
  }
  for (const char* c : CamposBoletoPix()) r.FieldByName(c).Clear();
  rtl::Variant fornecedor = Titulo().FieldByName("CODIGO_FORNECEDOR").Value();
  auto doFornecedor = [&](const char* coluna) {
    rtl::Variant v = frame::RetornaValorCampo("VELOR_MAT.Fornecedor", coluna, "Codigo_Fornecedor", "", fornecedor);
    return v.IsNull() ? std::string() : v.AsString();
  };
  if (Vazio(r.FieldByName("CHAVE_PIX"))) r.FieldByName("CHAVE_PIX").SetAsString(doFornecedor("CHAVE_PIX"));
  if (Vazio(r.FieldByName("TIPO_CHAVE"))) r.FieldByName("TIPO_CHAVE").SetAsString(doFornecedor("TIPO_CHAVE"));
  TipoChavePixClick(ckb_Banrisul_tipo_chave_pix);
}

}  // namespace modality
