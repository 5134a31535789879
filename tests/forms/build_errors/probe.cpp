// Compiled by check.sh in three ways: as it should be, without the handler its form names, and
// taking its classic grid for the pack's grid. Only the first may compile.
#include "tests/forms/build_errors/F_Probe.form.h"

#include "platform/ui/Forms.h"

class TF_Probe : public ui::Form, public stored_forms::F_Probe::Members {
 public:
  explicit TF_Probe(rtl::Component* owner) : Form(owner) { stored_forms::F_Probe::Load(*this); }
#if PROBE_CASE != 1
  void ProbeClick(rtl::Component*) {}
#endif
};

#if PROBE_CASE == 2
ui::cxGrid* PackGrid(TF_Probe& f) { return f.Grid1; }
#endif

TF_Probe* MakeProbe(rtl::Component* owner) { return new TF_Probe(owner); }
