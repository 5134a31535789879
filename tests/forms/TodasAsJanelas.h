/*
 * Pairs the name of a window class with a function that builds such a window from nothing but an
 * owner, so a check can loop over the table without knowing the classes. Windows whose constructor
 * takes just the owner go through one template, and those that also need a title window by
 * reference go through another. The remaining entries are lambdas that fill in further arguments.
 * The builders share one function pointer type and keep no state, so a caller may build a window
 * as often as it likes, and gets it back as a plain ui::Form pointer.
 */
#pragma once
// Every window of the modules that has a stored form, each as its factory builds it without opening
// it (the creation steps of some open their queries): for the checks that walk them all.

#include <utility>
#include <vector>

#include "bank/U_Banco.h"
#include "bank/U_BancoCopiaConfigBoleto.h"
#include "bank/U_BancoDetalhe.h"
#include "bank/U_BancoDetalheCheque.h"
#include "bank/U_BancoNomeProcedureBoleto.h"
#include "dda/U_IntegracaoDDA.h"
#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "forms/C_Consult_Form5.h"
#include "forms/C_DetailGrid2.h"
#include "forms/C_DetailGrid5.h"
#include "forms/C_EntryGrid2.h"
#include "forms/C_EntryGrid5.h"
#include "forms/C_Aguarda.h"
#include "forms/C_Filter.h"
#include "forms/C_FiltroGlobal.h"
#include "forms/C_FiltroGlobal2.h"
#include "forms/C_Form.h"
#include "forms/C_Form5.h"
#include "forms/C_InputBox.h"
#include "forms/C_PesquisaGlobal.h"
#include "forms/C_PesquisaGlobal2.h"
#include "forms/C_PesquisaGlobal5.h"
#include "forms/C_PesquisaGlobal5Report.h"
#include "forms/C_Preview.h"
#include "frame/U_Erro.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_PesquisaTitulosComSimilaridade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_DataPagamento.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "payables/U_Titulo_Pagar_Ocorrencia.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "platform/ui/Forms.h"

namespace testsupport {

// T needs a constructor callable with the owner alone and must derive publicly from ui::Form, or
// the entry does not compile. Plain new runs the constructor and nothing else, so a window that
// needs the steps of ui::CreateForm has its own lambda in the table, as TF_Banco does.
template <class T>
ui::Form* Nova(rtl::Component* owner) {
  return new T(owner);
}

// A window of one title: over a title window of its own, built as bare as itself.
template <class T>
ui::Form* DoTitulo(rtl::Component* owner) {
  // The title window is complete before T's constructor starts, and T receives it by reference, so
  // it must outlive T's use of it. It gets the same owner as T but is not returned: a caller that
  // wants it has to reach it through that owner.
  return new T(owner, *new payables::TF_Titulo_Pagar_Detalhe(owner, nullptr));
}

using FabricaDeJanela = ui::Form* (*)(rtl::Component*);

// Being inline, the function has one table for the whole program, however many test files include
// this header. The names are literals typed by hand, not taken from the types, so a renamed class
// needs its label changed too. A label may also differ from the class: "TF_BancoDetalheChequeAno"
// builds a TF_BancoDetalheChequeItem.
inline const std::vector<std::pair<const char*, FabricaDeJanela>>& TodasAsJanelas() {
  // Filled on the first call and constant from then on. The lambdas must capture nothing and must
  // spell out the ui::Form* return type: a capture, or a deduced pointer to the derived class,
  // would stop them from converting to FabricaDeJanela.
  static const std::vector<std::pair<const char*, FabricaDeJanela>> janelas = {
      {"TF_Global_Form", &Nova<forms::TF_Global_Form>},
      {"TF_Global_Form5", &Nova<forms::TF_Global_Form5>},
      {"TF_Single_Form", &Nova<forms::TF_Single_Form>},
      {"TF_Single_Form5", &Nova<forms::TF_Single_Form5>},
      {"TFilter", &Nova<forms::TFilter>},
      {"TF_PesquisaGlobal", &Nova<forms::TF_PesquisaGlobal>},
      {"TF_PesquisaGlobal2", &Nova<forms::TF_PesquisaGlobal2>},
      {"TF_PesquisaGlobal5", &Nova<forms::TF_PesquisaGlobal5>},
      {"TF_PesquisaGlobal5Report", &Nova<forms::TF_PesquisaGlobal5Report>},
      {"TF_DetailGrid2", &Nova<forms::TF_DetailGrid2>},
      {"TF_DetailGrid5", &Nova<forms::TF_DetailGrid5>},
      {"TF_EntryGrid2", &Nova<forms::TF_EntryGrid2>},
      {"TF_EntryGrid5", &Nova<forms::TF_EntryGrid5>},
      {"TF_Consult_Form5", &Nova<forms::TF_Consult_Form5>},
      {"TF_Erro", &Nova<frame::TF_Erro>},
      {"TF_ProcessarContabilizacaoInconsistencia", &Nova<frame::TF_ProcessarContabilizacaoInconsistencia>},
      {"TF_IntegracaoDDA", &Nova<dda::TF_IntegracaoDDA>},
      {"TF_Preview", &Nova<forms::TF_Preview>},
      {"TF_FiltroGlobal", &Nova<forms::TF_FiltroGlobal>},
      {"TF_FiltroGlobal2", &Nova<forms::TF_FiltroGlobal2>},
      {"TF_InputBox", &Nova<forms::TF_InputBox>},
      {"TF_Aguarda", &Nova<forms::TF_Aguarda>},
      {"TF_PesquisaTitulosComSimilaridade", &Nova<payables::TF_PesquisaTitulosComSimilaridade>},
      {"TF_Parametro_Pagamento_Eletronico", &Nova<epayments::TF_Parametro_Pagamento_Eletronico>},
      {"TF_Parametro_Pagamento_Eletronico_Detalhe", &Nova<epayments::TF_Parametro_Pagamento_Eletronico_Detalhe>},
      {"TF_Parametro_Pagamento_Eletronico_Detalhe_Banco",
       &Nova<epayments::TF_Parametro_Pagamento_Eletronico_Detalhe_Banco>},
      {"TF_Parametro_Pagamento_Eletronico_INSS", &Nova<epayments::TF_Parametro_Pagamento_Eletronico_INSS>},
      {"TF_Titulo_Pagar_Detalhe",
       [](rtl::Component* o) -> ui::Form* { return new payables::TF_Titulo_Pagar_Detalhe(o, nullptr); }},
      // The list builds its record dialog, which builds the layout row dialog.
      {"TF_Banco", [](rtl::Component* o) -> ui::Form* { return ui::CreateForm<bank::TF_Banco>(o); }},
      {"TF_BancoNomeProcedureBoleto",
       [](rtl::Component* o) -> ui::Form* { return new bank::TF_BancoNomeProcedureBoleto(o, *new bank::TF_Banco(o)); }},
      {"TF_BancoCopiaConfigBoleto",
       [](rtl::Component* o) -> ui::Form* { return new bank::TF_BancoCopiaConfigBoleto(o, 237, "BRADESCO"); }},
      {"TF_BancoDetalheCheque",
       [](rtl::Component* o) -> ui::Form* { return new bank::TF_BancoDetalheCheque(o, nullptr); }},
      {"TF_BancoDetalheChequeAno",
       [](rtl::Component* o) -> ui::Form* {
         // Takes the last element of kItensCheque, which therefore must not be empty. Adding an
         // item at the end of that list changes which item this entry builds.
         return new bank::TF_BancoDetalheChequeItem(o, nullptr, bank::kItensCheque.back());
       }},
      {"TF_Titulo_Pagar", &Nova<payables::TF_Titulo_Pagar>},
      {"TF_Titulo_Pagar_DataPagamento", &Nova<payables::TF_Titulo_Pagar_DataPagamento>},
      {"TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada", &Nova<payables::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>},
      {"TF_Titulo_Pagar_Ocorrencia", &Nova<payables::TF_Titulo_Pagar_Ocorrencia>},
      {"TF_Titulo_Pagar_Vencimentos_Notas_Entrada", &Nova<payables::TF_Titulo_Pagar_Vencimentos_Notas_Entrada>},
      {"TF_Titulo_Pagar_Detalhe_Anexos", &DoTitulo<payables::TF_Titulo_Pagar_Detalhe_Anexos>},
      {"TF_Titulo_Pagar_Detalhe_Custo", &DoTitulo<payables::TF_Titulo_Pagar_Detalhe_Custo>},
      {"TF_Titulo_Pagar_Detalhe_Ocorrencia", &DoTitulo<payables::TF_Titulo_Pagar_Detalhe_Ocorrencia>},
      {"TF_Titulo_Pagar_Detalhe_Modalidade", &DoTitulo<modality::TF_Titulo_Pagar_Detalhe_Modalidade>},
      {"TF_GerarParcelasContasPagar",
       [](rtl::Component* o) -> ui::Form* {
         // This constructor takes the title window as a pointer, where DoTitulo hands over a
         // reference, hence the separate lambda.
         return new payables::TF_GerarParcelasContasPagar(o, new payables::TF_Titulo_Pagar_Detalhe(o, nullptr));
       }},
  };
  return janelas;
}

}  // namespace testsupport
