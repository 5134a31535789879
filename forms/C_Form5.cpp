#include "forms/C_Form5.h"

namespace forms {

TF_Single_Form5::TF_Single_Form5(rtl::Component* owner)
    : SimpleWindow(owner, "F_Single_Form5", "Fechar a tela", "&Sair", true, kEnterSingleForm5) {}

}  // namespace forms
