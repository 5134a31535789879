/*
 * Turns an effect word from a rule table into a property change on one component. Aplica finds out
 * at run time what the component is, by casting, so tables can name controls and menu items alike.
 * Oposto gives the reverse word, which lets one rule serve both outcomes of a condition.
 */
#include "frame/Efeitos.h"

#include "frame/U_VELOR_Controles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace frame {

Efeito Oposto(Efeito e) {
  switch (e) {
    case Efeito::Habilita: return Efeito::Desabilita;
    case Efeito::Desabilita: return Efeito::Habilita;
    case Efeito::SoLeitura: return Efeito::Gravavel;
    case Efeito::Gravavel: return Efeito::SoLeitura;
    case Efeito::Mostra: return Efeito::Esconde;
    case Efeito::Esconde: return Efeito::Mostra;
    case Efeito::MostraAba: return Efeito::EscondeAba;
    case Efeito::EscondeAba: return Efeito::MostraAba;
    case Efeito::Editavel: return Efeito::Travado;
    case Efeito::Travado: return Efeito::Editavel;
    default: return e;
  }
}

void Aplica(rtl::Component* c, Efeito e) {
  // Either cast may give null, and the cases below test the pointer they use before touching it.
  auto* controle = dynamic_cast<ui::Control*>(c);
  auto* item = dynamic_cast<ui::MenuItem*>(c);
  // Read-only is set through the concrete class, so each kind that supports it needs its own
  // branch here; anything else raises with the component's name.
  auto somenteLeitura = [c](bool v) {
    if (auto* x = dynamic_cast<ui::CustomEdit*>(c)) x->SetReadOnly(v);
    else if (auto* r = dynamic_cast<ui::DBRadioGroup*>(c)) r->SetReadOnly(v);
    else throw rtl::Exception("Regra de leitura sem controle de edição: " + c->Name());
  };
  switch (e) {
    case Efeito::Habilita:
    case Efeito::Desabilita:
      if (controle) controle->SetEnabled(e == Efeito::Habilita);
      else if (item) item->SetEnabled(e == Efeito::Habilita);
      break;
    case Efeito::Mostra:
    case Efeito::Esconde:
      if (controle) controle->SetVisible(e == Efeito::Mostra);
      else if (item) item->SetVisible(e == Efeito::Mostra);
      break;
    case Efeito::MostraAba:
    case Efeito::EscondeAba:
      if (auto* aba = dynamic_cast<ui::TabSheet*>(c)) aba->SetTabVisible(e == Efeito::MostraAba);
      break;
    case Efeito::SoLeitura: somenteLeitura(true); break;
    case Efeito::Gravavel: somenteLeitura(false); break;
    case Efeito::CorJanela: if (controle) controle->SetColor(ui::clWindow); break;
    case Efeito::CorMenu: if (controle) controle->SetColor(ui::clMenu); break;
    case Efeito::CorBotao: if (controle) controle->SetColor(ui::clBtnFace); break;
    case Efeito::CorPeloEstado:
      // Reads Enabled as it stands now, so a rule that enables or disables the same control has to
      // be applied before this one.
      if (controle) controle->SetColor(controle->Enabled() ? ui::clWindow : ui::clBtnFace);
      break;
    case Efeito::SemAtalho: if (item) item->SetShortCut(0); break;
    case Efeito::Editavel:
    case Efeito::Travado: SetaControleEditavel(controle, e == Efeito::Editavel ? 1 : 0); break;
  }
}

}  // namespace frame
