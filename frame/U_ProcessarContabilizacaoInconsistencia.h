#pragma once
// The list of the host's accounting inconsistencies, opened by the error dialog for an error of the
// online accounting; it can be printed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "forms/C_Form5.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/data/Grid.h"

class QPagedPaintDevice;

namespace frame {

// A report's records read from a data source's dataset, from its first record, without moving the
// controls bound to it (the current record is put back at the end of a scan).
class DataSetPipeline : public report::RecordSource {
 public:
  explicit DataSetPipeline(data::DataSource* source = nullptr) : source_(source) {}
  void SetDataSource(data::DataSource* s) { source_ = s; }
  void BeginScan() override;
  void EndScan() override;
  void First() override;
  void Next() override;
  bool Eof() const override;
  bool HasField(std::string_view name) const override;
  rtl::Variant Value(std::string_view name) const override;
  std::string DisplayText(std::string_view name) const override;

 private:
  data::DataSet& Set() const;
  data::DataSource* source_;
  int savedRecNo_ = 0;
};

// Where printing goes: the workstation's default printer unless a caller (a test) chooses another
// device. The device is created per print job and freed after it.
using FabricaDispositivo = std::function<std::unique_ptr<QPagedPaintDevice>()>;
FabricaDispositivo& DispositivoImpressao();

class TF_ProcessarContabilizacaoInconsistencia : public forms::TF_Single_Form5 {
 public:
  explicit TF_ProcessarContabilizacaoInconsistencia(rtl::Component* owner);
  ~TF_ProcessarContabilizacaoInconsistencia() override;
  std::string ClassName() const override { return "TF_ProcessarContabilizacaoInconsistencia"; }

  ui::ToolButton* ToolButton_Divisor;
  ui::SpeedButton* B_Imprime;
  data::Query* Q_Inconsistencia;
  data::DataSource* DS_Inconsistencia;
  ui::cxGrid* cxGrid1;
  ui::cxGridDBTableView* cxGrid1DBTableView1;
  ui::cxGridDBColumn* cxGrid1DBTableView1CODIGO_EMPRESA;
  ui::cxGridDBColumn* cxGrid1DBTableView1DATA;
  ui::cxGridDBColumn* cxGrid1DBTableView1CHAVE;
  ui::cxGridDBColumn* cxGrid1DBTableView1ESPECIE;
  ui::cxGridDBColumn* cxGrid1DBTableView1DOCUMENTO;
  ui::cxGridDBColumn* cxGrid1DBTableView1DESCRICAO;
  DataSetPipeline Q_Relatorio;
  report::Report Relatorio;

  std::string sEmpresaContabil;
  std::string sPeriodoContabil;

  void FormCreate(rtl::Component* Sender);
  void B_ImprimeClick(rtl::Component* Sender);
  void RelatorioBeforePrint(report::Report& Sender);

 private:
  static const ui::Bindings& Ligacoes();
  void BuildReport();
};

extern rtl::Guarded<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

}  // namespace frame
