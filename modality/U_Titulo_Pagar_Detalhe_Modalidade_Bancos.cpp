// The banks of the payment-modality window whose kinds come from the database: for the row's kind, the
// page routine shows the page of the kind's group and enables what the group needs; the clearing
// routine, on a new row only, empties what the group does not use and writes its fixed values. What
// differs per bank is its record (modality/bancos); the order of the steps is here.

#include <string>

#include "frame/Campos.h"
#include "frame/U_VELOR.h"
#include "frame/U_VELOR_Controles.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "modality/bancos/Modalidade_rules.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Field.h"
#include "platform/data/FieldEntry.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace modality {

namespace {

using frame::Vazio;
bool Em(const char* lista, const std::string& codigo) { return lista && !codigo.empty() && NaLista(lista, codigo); }

ui::Control* ControleDe(rtl::Component& janela, const char* nome) {
  return nome ? dynamic_cast<ui::Control*>(janela.FindComponent(nome)) : nullptr;
}

void Mostra(rtl::Component& janela, const char* nome, bool on) {
  if (ui::Control* c = ControleDe(janela, nome)) c->SetVisible(on);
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
  if (EmInsercao())
    for (const char* campo : b.limpaNaInsercao) r.FieldByName(campo).Clear();
  auto mostraPagina = [&](const char* nome) {
    ui::TabSheet& p = Aba(nome);
    pc.SetVisible(true);
    pc.SetActivePage(&p);
    p.SetTabVisible(true);
  };
  const RegraPagina* regra = RegraDoCodigo(banco, codigo);

  if (Em(b.credito, codigo)) {
    mostraPagina(b.paginaCredito);
    Aplica(b.estadosCredito);
    if (TemBancoFavorecido()) ExecutaSaida(b.bancoFavorecido);
    if (regra) AplicaRegra(banco, *regra);
    for (const char* c : b.cliquesCredito) ExecutaClique(c);
    return;
  }
  if (Em(b.boleto, codigo)) {
    mostraPagina(b.paginaBoleto);
    MontaGradeCamposBoleto();
    if (!TextoAparado(*this, b.bancoFavorecidoTT).empty()) ExecutaSaida(b.bancoFavorecidoTT);
    if (regra) AplicaRegra(banco, *regra);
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
    if (regra) AplicaRegra(banco, *regra);
  }
}

// ---------------------------------------------------------------- the clearing routine

void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposBanco(const RegistroBanco& banco) {
  if (!MainTable || !EmInsercao()) return;
  const RegrasBaseDados& b = *banco.baseDados;
  data::Query& r = Linha();
  const std::string codigo = CodigoDaLinha();
  auto limpa = [&](const std::vector<const char*>& campos) {
    for (const char* c : campos) {
      bool fica = false;
      for (const char* m : b.mantemNaLimpeza) fica = fica || std::string_view(c) == m;
      if (!fica) r.FieldByName(c).Clear();
    }
  };
  auto esvaziaCodBarra = [&] {
    if (ui::Control* e = ControleDe(*this, b.codBarraTT)) e->SetText("");
  };

  // The supplier's kind, set by the common steps, stays: only an empty one becomes an individual.
  if (Vazio(r.FieldByName("TIPO_PESSOA_FAVORECIDO"))) r.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("F");
  r.FieldByName("TIPO_CONTRIBUINTE").SetValue(rtl::Variant(int64_t{2}));
  data::Field& bancoFornecedor = r.FieldByName("CODIGO_BANCO_FORNECEDOR");
  if (!bancoFornecedor.IsNull() && bancoFornecedor.AsFloat() == 0) bancoFornecedor.Clear();
  Escreve(b.escritasLimpa);

  if (Em(b.creditoLimpa, codigo)) {
    Aplica(b.estadosLimpaCredito);
    limpa(CamposCredito());
    esvaziaCodBarra();
    if (b.anteriorCredito && !V_ModalidadePagamento.empty() && !NaLista(b.anteriorCredito, V_ModalidadePagamento)) {
      r.FieldByName("ID_TIPO_CODBAR").Clear();
      EsvaziaRotulos(*this, b);
    }
    Q_Grid->Close();
    Escreve(b.escritasLimpaCredito);
    for (const RegraPagina& l : b.limpaPorCodigo)
      if (NaLista(l.codigos, codigo)) AplicaRegra(banco, l);
    V_ModalidadePagamento = codigo;
    if (Em(b.chavePixLimpa, codigo)) LimpaPix(banco);
    return;
  }
  if (Em(b.pixLimpa, codigo)) {
    limpa(CamposPixSofisa());
    return;
  }
  if (Em(b.boletoLimpa, codigo)) {
    limpa(CamposBoleto());
    Escreve(b.escritasLimpaBoleto);
    if (b.rotulosLimpaBoleto) EsvaziaRotulos(*this, b);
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
    data::CopyEntry(r.FieldByName("FINALIDADE_DOC"), rtl::Variant(std::string("3")));
    V_ModalidadePagamento = codigo;
  }
}

// A PIX transfer goes to the key, unless the key kind is the account itself; its chamber is not the
// person's to choose, and the supplier's registered key fills an empty one.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaPix(const RegistroBanco& banco) {
  data::Query& r = Linha();
  const RegrasBaseDados& b = *banco.baseDados;
  frame::Aplica(Componente(b.camara), Efeito::Desabilita);
  auto& tipo = dynamic_cast<ui::CustomRadioGroup&>(*Componente(banco.pixNaGravacao.tipoChave));
  if (tipo.ItemIndex() < banco.pixNaGravacao.tiposComChave) {
    for (const char* c : ContaFavorecido()) r.FieldByName(c).Clear();
    r.FieldByName("TIPO_CHAVE").Clear();
    r.FieldByName("CHAVE_PIX").Clear();
  }
  for (const char* c : CamposBoletoPix()) r.FieldByName(c).Clear();
  ChaveDoFornecedor();
  ExecutaClique(banco.pixNaGravacao.tipoChave);
}

}  // namespace modality
