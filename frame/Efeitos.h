#pragma once
// What a rule table does to a control it names. The title window's rules and the payment-modality
// window's bank records speak this one vocabulary: each word means the same wherever it is written.

namespace rtl {
class Component;
}

namespace frame {

enum class Efeito {
  Habilita, Desabilita,  // Enabled
  SoLeitura, Gravavel,   // ReadOnly of an edit or a data radio group
  Mostra, Esconde,       // Visible
  MostraAba, EscondeAba, // a tab sheet's TabVisible
  CorJanela, CorMenu, CorBotao,  // clWindow, clMenu, clBtnFace
  CorPeloEstado,         // clWindow when enabled, else clBtnFace
  SemAtalho,             // a menu item loses its shortcut
  Editavel, Travado,     // SetaEditavel: enabled, writable and white / read-only and menu-coloured
};

// The effect that undoes e (Habilita for Desabilita, ...); the colours and SemAtalho have none and
// stay themselves.
Efeito Oposto(Efeito e);

// Applies e to c; a control that has no such state is left alone, except that a read-only rule on a
// control that cannot be read-only is a fault of the table.
void Aplica(rtl::Component* c, Efeito e);

}  // namespace frame
