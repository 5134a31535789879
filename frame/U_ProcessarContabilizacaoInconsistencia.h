#pragma once
// The list of the host's accounting inconsistencies, opened by the error dialog for an error of the
// online accounting; it can be printed.

#include <string>

#include "forms/C_Form5.h"
#include "frame/DataSetPipeline.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/data/Grid.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.form.h"

namespace frame {

class TF_ProcessarContabilizacaoInconsistencia : public forms::TF_Single_Form5, public stored_forms::U_ProcessarContabilizacaoInconsistencia::Members {
 public:
  explicit TF_ProcessarContabilizacaoInconsistencia(rtl::Component* owner);
  ~TF_ProcessarContabilizacaoInconsistencia() override;
  std::string ClassName() const override { return "TF_ProcessarContabilizacaoInconsistencia"; }

  DataSetPipeline Q_Relatorio;
  report::Report Relatorio;

  std::string sEmpresaContabil;
  std::string sPeriodoContabil;

  void FormCreate(rtl::Component* Sender);
  void B_ImprimeClick(rtl::Component* Sender);
  void RelatorioBeforePrint(report::Report& Sender);

 private:
  void BuildReport();
};

extern rtl::Guarded<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

}  // namespace frame
