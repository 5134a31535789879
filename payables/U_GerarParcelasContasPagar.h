#pragma once
// The instalment generator of the title edit window: further payable titles that copy the title
// being edited, each with its own key, number, due date and value, and a copy of its cost split.
// Each instalment is committed with its split before the next one is made.

#include <cstdint>
#include <string>
#include <vector>

#include "forms/C_Form.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "payables/U_GerarParcelasContasPagar.form.h"

namespace payables {

class TF_Titulo_Pagar_Detalhe;

// ---- the generator's rules, free of the window so that tables of cases reach them

// A source number read as prefix-part/suffix ("/" counts as "-"): the instalments count on from
// the part, or from 0 when the part is not a whole number.
struct NumeracaoParcelas {
  std::string prefixo, sufixo;
  int64_t ultimo = 0;  // the part of the source; the first instalment is ultimo + 1
};
NumeracaoParcelas LeNumeroOrigem(const std::string& numero);
// prefix-counter, followed by "/suffix" when there is a suffix.
std::string NumeroDaParcela(const NumeracaoParcelas& n, int64_t contador);

// The values of the copied cost rows so that they add up to valor: the last row takes the
// difference; when that would leave it at or below zero, valor is apportioned over the rows in
// proportion to them, in cents, the remainder on the last row.
std::vector<rtl::Currency> RateiaCustoParcela(const std::vector<rtl::Currency>& origem, rtl::Currency valor);

class TF_GerarParcelasContasPagar : public forms::TF_Single_Form,
                                    public stored_forms::U_GerarParcelasContasPagar::Members {
 public:
  TF_GerarParcelasContasPagar(rtl::Component* owner, TF_Titulo_Pagar_Detalhe* edicao);
  std::string ClassName() const override { return "TF_GerarParcelasContasPagar"; }

  std::string v_numero_titulo;
  // The key of the last instalment created and committed; 0 when none.
  double v_new_sequencial = 0;

  void FormShow(rtl::Component* Sender);
  void B_OKClick(rtl::Component* Sender);
  void Edit1Exit(rtl::Component* Sender);
  void ZivudiRadioGroup1Click(rtl::Component* Sender);
  void cxRadioGroup1Change(rtl::Component* Sender);
  void B_LocalClick(rtl::Component* Sender);
  void EditEmpresaLocalExit(rtl::Component* Sender);
  void EditEmpresaLocalKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift);

 private:
  bool Previsao() const { return cxRadioGroup1->ItemIndex() == 1; }
  // The count and the interval as typed, refused unless whole and at least 1.
  int64_t Quantidade() const;
  int64_t Intervalo() const;
  // The forecast's local company code, refused naming its box unless it is one.
  int64_t EmpresaLocal() const;
  int64_t Inteiro(ui::CustomEdit& caixa, const std::string& recusa) const;
  void VerificaUltimoVencimento(int64_t n) const;
  rtl::TDateTime Vencimento(int parcela, rtl::TDateTime anterior) const;
  rtl::Currency RestoDaNota(rtl::Currency valor) const;
  bool NumeroJaExiste(const std::string& numero) const;
  // What a forecast's instalment takes from the boxes, read before its transaction: a refusal of theirs
  // is never shown while the number's key is locked.
  struct DaPrevisao {
    rtl::TDateTime emissao = 0;
    int64_t empresaLocal = 0;
  };
  // The instalment and its cost split, in one transaction.
  void CriaParcela(double chave, rtl::TDateTime vencimento, rtl::Currency valor, const std::string& numero,
                   const std::string& origem, const DaPrevisao& previsao);
  TF_Titulo_Pagar_Detalhe* edicao_;
};

// "G&erar Parcelas" of the edit window: the instalments of the title being edited, then the list
// reopened on the last one created (or on the title when none was).
void GeraParcelasDoTitulo(TF_Titulo_Pagar_Detalhe& edicao);

}  // namespace payables
