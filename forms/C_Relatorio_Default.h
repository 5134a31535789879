#pragma once
// The page templates of the run-time listings: A4 portrait, 10 mm margins, the company's logo and the
// report's title in the page header, the product, the instant of issue and the page number in the
// page footer (also on the first and the last page). The logo is loaded once per report; a failure
// to load it prints an empty image area. Sizes are given in the original layout's points (1/96 inch).

#include <functional>
#include <memory>
#include <string>

#include "frame/DataSetPipeline.h"
#include "platform/report/Report.h"

namespace forms {

// The original layout's unit, in the report layer's millimetres.
constexpr double Pontos(double p) { return p * 25.4 / 96.0; }

// Where the templates take the logo's picture bytes from (PNG; "" for none). By default the current
// company's logo; a failure is ignored by the template.
using FonteLogotipo = std::function<std::string()>;
FonteLogotipo& LogotipoRelatorio();

class TF_Relatorio_Default {
 public:
  TF_Relatorio_Default();
  virtual ~TF_Relatorio_Default() = default;
  TF_Relatorio_Default(const TF_Relatorio_Default&) = delete;
  TF_Relatorio_Default& operator=(const TF_Relatorio_Default&) = delete;

  report::Report QuickRep1;
  frame::DataSetPipeline Pipeline;  // the report's dataset
  report::Band* QRBand2;            // page header
  report::Image* QRImage1;
  report::Label* QRLabel1;          // the title
  report::Line* QRShape1;           // the rule under logo and title
  report::Band* QRBand4;            // page footer
  report::Line* QRShape2;
  report::Label* QRLabel4;          // the product
  report::Label* QRLabel5;          // "Emissão:"
  report::SystemVar* QRSysData1;    // date and time of printing
  report::Label* QRLabel6;          // "Página:"
  report::SystemVar* QRSysData2;    // page number

  // Loads the logo into QRImage1 unless it is disabled or already loaded (its tag records it).
  void CarregaLogotipo();

 protected:
  explicit TF_Relatorio_Default(bool cinco);
};

// The "5" family's template: an empty dataset still prints the page frame; the title "Visualização";
// the logo is also looked at before each page header.
class TF_Relatorio_Default5 : public TF_Relatorio_Default {
 public:
  TF_Relatorio_Default5();
};

}  // namespace forms
