#include "dda/U_IntegracaoDDA.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "dda/U_ImportacaoDDABradesco.h"
#include "dda/U_ImportacaoDDABradescoCNAB240.h"
#include "dda/U_ImportacaoDDASantander.h"
#include "forms/C_PesquisaGlobal5.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "frame/U_VELOR_Controles.h"
#include "payables/U_PesquisaTitulosComSimilaridade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/EntryMarks.h"

namespace dda {

rtl::Guarded<TF_IntegracaoDDA> F_IntegracaoDDA;

namespace {

constexpr int kLimiteMarcacao = 1000;
constexpr size_t kDigitosChave = 18;

constexpr const char* kValoresDoBoleto[] = {"VALOR_DOC", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "VALOR_PAGAMENTO"};
constexpr const char* kCamposValor[] = {"VALOR_DOC", "VALOR_DESCONTO",   "VALOR_ACRESCIMO",  "VALOR_PAGAMENTO",
                                        "VALOR_TIT", "VALOR_ABERTO_TIT", "VALOR_TOTAL_NOTA", "VALOR_MODALIDADE"};

// The title columns of the row and the title check's columns they take.
constexpr std::pair<const char*, const char*> kColunasTitulo[] = {
    {"CHAVE_TIT", "SEQUENCIAL_TITULO_PAGAR"}, {"NUMERO_TIT", "NUMERO_TITULO"},
    {"DATA_EMISSAO_TIT", "DATA_EMISSAO"},     {"DATA_VENCIMENTO_TIT", "DATA_VENCIMENTO"},
    {"CODIGO_FORNECEDOR_TIT", "CODIGO_FORNECEDOR"}, {"RAZAO_FORNECEDOR_TIT", "RAZAO_SOCIAL"},
    {"VALOR_TIT", "VALOR"},                   {"VALOR_ABERTO_TIT", "VALOR_ABERTO"},
    {"CODIGO_EMPRESA_TITULO", "CODIGO_EMPRESA"}, {"CODIGO_EMPRESA_LOCAL", "CODIGO_EMPRESA_LOCAL"}};

// The titles the item may be linked to, for the search dialog.
constexpr const char* kTitulosCandidatos =
    "SELECT T.SEQUENCIAL_TITULO_PAGAR \"Chave Título\", T.NUMERO_TITULO \"N° Titulo\",\n"
    "       trim( to_char(t.valor,'L999999999999G999G999G999G999D99', 'NLS_NUMERIC_CHARACTERS = ,. NLS_CURRENCY = R$') ) \"Valor\",\n"
    "       f.razao_social \"Razão Social Fornecedor\", f.nome_fantasia \"Nome Fantasia Fornecedor\",\n"
    "       VELOR_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) \"Valor Aberto\"\n"
    "  FROM VELOR_FIN.TITULO_PAGAR T\n"
    "  JOIN VELOR_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
    " WHERE ";

// The batch link's title for a pending item: one it may be linked to with the same face value and
// original due date, the earliest due date first.
constexpr const char* kVinculoLote =
    " SELECT T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_FORNECEDOR, T.DATA_VENCIMENTO \n"
    "   FROM VELOR_FIN.TITULO_PAGAR T \n"
    "  WHERE ";

// Switches a save's batch mode on for a run over many rows, and off again however the run ends.
class EmLote {
 public:
  explicit EmLote(GravacaoItemDDA& g) : g_(g) { g_.EmLote(true); }
  ~EmLote() { g_.EmLote(false); }
  EmLote(const EmLote&) = delete;
  EmLote& operator=(const EmLote&) = delete;

 private:
  GravacaoItemDDA& g_;
};

bool ArquivoExiste(const std::string& caminho) {
  struct stat st;
  return ::stat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A number as exact text for a statement: canonical, whatever the workstation's separators.
std::string Exato(const data::Field& f) {
  const std::string e = f.ExactText();
  if (!e.empty()) return e;
  return f.IsNull() ? "0" : ValorExato(f).ToCanonical();
}

// The key a person typed: a title's key is a whole number, written with digits alone (blanks around
// them aside). Anything else cannot be a title's key: nullopt.
std::optional<std::string> ChaveDigitada(const std::string& texto) {
  std::string t = rtl::Trim(texto);
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  t.erase(0, std::min(t.find_first_not_of('0'), t.size()));
  // Zero is no title; a key longer than any the title sequence gives is no title either.
  if (t.empty() || t.size() > kDigitosChave) return std::nullopt;
  return t;
}

}  // namespace

std::string MsgTituloNaoEncontrado(const std::string& fornecedor) {
  return "Título do Fornecedor \"" + fornecedor + "\" não encontrado !";
}

std::string MsgChaveInvalida(const std::string& digitado) {
  return "A Chave \"" + digitado + "\" não é a chave de um título! Informe só os números da chave do título a pagar. "
         "Por favor, verifique!";
}

std::string MsgTituloNaoExibido(const std::string& chave) {
  return "O título " + chave +
         " não pode ser exibido: ele não está na lista de títulos a pagar deste usuário (espécie, moeda ou empresa)! "
         "Por favor, verifique!";
}

std::string RaizCnpj(const std::string& cnpj) {
  if (cnpj.size() == 14) return cnpj.substr(0, 8);
  if (cnpj.size() <= 1) return "";
  return cnpj.substr(1, 8);
}

TF_IntegracaoDDA::TF_IntegracaoDDA(rtl::Component* owner) : TF_Consult_Form5(owner) {
  stored_forms::U_IntegracaoDDA::Load(*this);
  frame::NomeiaJanela(*this, "F_IntegracaoDDA");
  // The period's date editors are read by the reader (ui::ReadDateBox), which names the box in a refusal.
  for (ui::DateEdit* caixa : {AdtInicialInstrucao, AdtFinalInstrucao}) {
    ui::NameEntry(*caixa->InnerEdit(), data::EntryMark::Date);
    ui::NameBox(*caixa->InnerEdit(), "Período");  // the second stands beside its "a"
  }
  gravacao_ = std::make_unique<GravacaoItemDDA>(*Q_IntegracaoDDA);
}

TF_IntegracaoDDA::~TF_IntegracaoDDA() = default;

rtl::Variant TF_IntegracaoDDA::Parametro(const char* campo) const {
  if (!Q_ParametrosDDA->Active() || Q_ParametrosDDA->IsEmpty()) return rtl::Variant::Null();
  return Q_ParametrosDDA->FieldByName(campo).Value();
}

bool TF_IntegracaoDDA::Similaridade() const {
  const rtl::Variant v = Parametro("UTILIZA_SIMILARIDADE");
  return !v.IsNullOrEmpty() && v.AsString() == "1";
}

TiposOcorrencia TF_IntegracaoDDA::Ocorrencias() const {
  auto numero = [&](const char* c) {
    const rtl::Variant v = Parametro(c);
    return v.IsNullOrEmpty() ? 0.0 : v.AsDouble();
  };
  return {numero("OCORRENCIA_DESCONTO"), numero("OCORRENCIA_ACRESCIMO")};
}

std::string TF_IntegracaoDDA::EmpresaEscolhida() const {
  if (!Q_Empresa->Active() || Q_Empresa->IsEmpty()) return "0";
  return Exato(Q_Empresa->FieldByName("CODIGO_EMPRESA"));
}

void TF_IntegracaoDDA::FormShow(rtl::Component*) {
  Q_Empresa->Close();
  Q_Empresa->Open();
  Q_ParametrosDDA->Close();
  Q_ParametrosDDA->Open();
  const rtl::Variant descricao = Parametro("DESCRICAO_TIPO");
  SetCaption("Integração DDA - " + (descricao.IsNullOrEmpty() ? std::string() : descricao.AsString()));
  EscolheEmpresa(frame::RetornaEmpresaAtual());
  const rtl::TDateTime hoje = rtl::DateOf(frame::RetornaDataHoraServidor());
  AdtInicialInstrucao->SetDate(hoje - 1);
  AdtFinalInstrucao->SetDate(hoje);
  B_LocalizaClick(this);
}

void TF_IntegracaoDDA::EscolheEmpresa(const rtl::Variant& codigo) {
  if (Q_Empresa->Locate("CODIGO_EMPRESA", codigo)) Cmb_Empresa->SetKeyValue(Q_Empresa->FieldByName("CODIGO_EMPRESA").Value());
}

void TF_IntegracaoDDA::Cmb_EmpresaCloseUp(rtl::Component*) { Q_Empresa->Locate("CODIGO_EMPRESA", Cmb_Empresa->KeyValue()); }

void TF_IntegracaoDDA::B_LocalizaClick(rtl::Component* Sender) {
  TF_Consult_Form5::B_LocalizaClick(Sender);
  Q_IntegracaoDDA->Close();
  Q_IntegracaoDDA->ParamByName("CODIGO_EMPRESA").SetAsString(EmpresaEscolhida());
  auto data = [](ui::DateEdit* e) {
    const auto d = ui::ReadDateBox(*e);
    return d ? rtl::Variant::FromDate(*d) : rtl::Variant::Null();
  };
  Q_IntegracaoDDA->ParamByName("DATA_INICIAL").SetDataType(data::FieldType::Date);
  Q_IntegracaoDDA->ParamByName("DATA_INICIAL").SetValue(data(AdtInicialInstrucao));
  Q_IntegracaoDDA->ParamByName("DATA_FINAL").SetDataType(data::FieldType::Date);
  Q_IntegracaoDDA->ParamByName("DATA_FINAL").SetValue(data(AdtFinalInstrucao));
  const rtl::Variant tipo = Parametro("TIPO_BANCO");
  const bool santander = !tipo.IsNullOrEmpty() && tipo.AsString() == "SA";
  Q_IntegracaoDDA->ParamByName("CODIGO_BANCO").SetAsInteger(santander ? 33 : 237);
  const rtl::Variant layout = Parametro("LAYOUT");
  Q_IntegracaoDDA->ParamByName("LAYOUT").SetAsString(layout.IsNullOrEmpty() ? "" : layout.AsString());
  Q_IntegracaoDDA->Open();
  const bool linhas = !Q_IntegracaoDDA->IsEmpty();
  b_detalhe->SetEnabled(linhas);
  btnVincular->SetEnabled(linhas);
}

void TF_IntegracaoDDA::Q_IntegracaoDDAAfterOpen(data::DataSet& DataSet) {
  for (const char* c : kCamposValor)
    if (data::Field* f = DataSet.FindField(c)) f->SetDisplayFormat("##,###,##0.00");
  // The bill's own amounts: one a layout leaves out (stored null) shows as the 0,00 another layout
  // writes for the same bill.
  for (const char* c : kValoresDoBoleto)
    if (data::Field* f = DataSet.FindField(c))
      f->OnGetText = [](data::Field& campo, std::string& texto, bool exibe) {
        if (!exibe) texto = campo.AsString();
        else texto = rtl::FormatCurr(campo.DisplayFormat(), campo.IsNull() ? rtl::Currency{} : campo.AsCurrency());
      };
  // The currency code as the files print it: two digits, whether a layout kept the characters or
  // stored the number.
  if (data::Field* moeda = DataSet.FindField("MOEDA"))
    moeda->OnGetText = [](data::Field& campo, std::string& texto, bool) {
      texto = campo.AsString();
      if (texto.size() == 1 && rtl::IsDigits(texto)) texto.insert(0, "0");
    };
}

void TF_IntegracaoDDA::btnExportaExcelClick(rtl::Component*) {
  if (Q_IntegracaoDDA->Active() && !Q_IntegracaoDDA->IsEmpty()) frame::ExportaGridExcel(cxGridDDA);
}

void TF_IntegracaoDDA::b_detalheClick(rtl::Component*) {
  const data::Field& chave = Q_IntegracaoDDA->FieldByName("CHAVE_TIT");
  if (chave.IsNull() || chave.AsFloat() <= 0) {
    ui::MessageDlg(kMsgTituloNaoIdentificado, ui::MsgDlgType::Error, ui::mbOK);
    return;
  }
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(this);
  payables::F_Titulo_Pagar = lista;
  struct Libera {
    payables::TF_Titulo_Pagar* janela;
    ~Libera() { janela->Free(); }
  } libera{lista};

  data::Query& titulo = *lista->Q_TituloPagar;
  titulo.Close();
  titulo.ParamByName("EMPRESA").SetAsInteger(Q_IntegracaoDDA->FieldByName("CODIGO_EMPRESA_TITULO").AsInteger());
  titulo.ParamByName("CHAVE").SetAsString(Exato(chave));
  for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) titulo.ParamByName(p).SetAsString("S");
  titulo.Open();
  // The list's visibility rules (species, currency, company) may hide the title: an empty window
  // would say nothing.
  if (titulo.IsEmpty()) {
    ui::MessageDlg(MsgTituloNaoExibido(Exato(chave)), ui::MsgDlgType::Warning, ui::mbOK);
    return;
  }

  payables::TF_Titulo_Pagar_Detalhe* detalhe = payables::F_Titulo_Pagar_Detalhe.get();
  frame::HabilitaControles(detalhe, false);
  detalhe->AtivaOuDesativa = false;
  detalhe->altera_distribuicao = false;
  detalhe->B_Sair->SetEnabled(true);
  auto item = [&](const char* nome) { return dynamic_cast<ui::MenuItem*>(detalhe->FindComponent(nome)); };
  if (ui::MenuItem* i = item("Novo1")) i->SetVisible(false);
  // The detail's own show and close steps take their view path on this flag alone.
  detalhe->aprovacao = true;
  detalhe->ZivudiDBCalcEdit4->Properties().SetReadOnly(true);
  if (ui::MenuItem* i = item("Grava1")) i->SetVisible(false);
  if (auto* aba = dynamic_cast<ui::TabSheet*>(detalhe->FindComponent("TabSheet4"))) aba->SetEnabled(false);
  for (const char* m : {"Adiciona1", "Modifica1", "Exclui1"})
    if (ui::MenuItem* i = item(m)) i->SetEnabled(false);
  for (ui::DBMemo* memo : {detalhe->edmObservacao, detalhe->edmObservacaoPagEletronico}) {
    memo->SetEnabled(true);
    memo->SetReadOnly(true);
    memo->SetColor(ui::clBtnFace);
  }
  detalhe->ShowModal();
}

void TF_IntegracaoDDA::b_imprimeClick(rtl::Component*) {
  if (!OpenDialog1->Execute()) return;
  const std::string arquivo = rtl::Trim(OpenDialog1->FileName);
  if (arquivo.empty()) {
    ui::MessageDlg(kMsgArquivoNaoInformado, ui::MsgDlgType::Error, ui::mbOK);
    throw rtl::EAbort();
  }
  if (!ArquivoExiste(arquivo)) {
    ui::MessageDlg(kMsgArquivoInexistente, ui::MsgDlgType::Error, ui::mbOK);
    throw rtl::EAbort();
  }
  if (Q_IntegracaoDDA->Active() && Q_IntegracaoDDA->CachedUpdates()) Q_IntegracaoDDA->CancelUpdates();

  const rtl::Variant tipoV = Parametro("TIPO_BANCO"), layoutV = Parametro("LAYOUT");
  const std::string tipo = tipoV.IsNullOrEmpty() ? "" : tipoV.AsString();
  const std::string layout = layoutV.IsNullOrEmpty() ? "" : layoutV.AsString();
  if (tipo == "BR" && layout == "CNAB500") ImportaDDABradescoCNAB500(*this);
  else if (tipo == "BR" && layout == "CNAB240") ImportaDDABradescoCNAB240(*this);
  else if (tipo == "BR") ui::MessageDlg(kMsgLayoutBradesco, ui::MsgDlgType::Error, ui::mbOK);
  else if (tipo == "SA" && layout == "CNAB240") ImportaDDASantanderCNAB240(*this);
  else if (tipo == "SA") ui::MessageDlg(kMsgLayoutSantander, ui::MsgDlgType::Error, ui::mbOK);
  else ui::MessageDlg(kMsgLayoutOutroBanco, ui::MsgDlgType::Error, ui::mbOK);
  B_LocalizaClick(b_imprime);
}

// ------------------------------------------------------------------------------ marks

void TF_IntegracaoDDA::b_SelecionarTodosEtqOVClick(rtl::Component* Sender) { Marcacao(Marca::Todas, Sender); }
void TF_IntegracaoDDA::b_DesmarcarTodosEtqOvClick(rtl::Component* Sender) { Marcacao(Marca::Nenhuma, Sender); }
void TF_IntegracaoDDA::b_InverterSelecaoEtqOVClick(rtl::Component* Sender) { Marcacao(Marca::Inverte, Sender); }

bool TF_IntegracaoDDA::PodeMarcar(bool avisa) {
  data::Query& l = *Q_IntegracaoDDA;
  if (l.FieldByName("CHAVE_TIT").IsNull()) {
    if (avisa) ui::MessageDlg(kMsgSemTitulo, ui::MsgDlgType::Error, ui::mbOK);
    return false;
  }
  if (Similaridade()) {
    const std::optional<rtl::Currency> aberto = ValorAbertoTitulo(Exato(l.FieldByName("CHAVE_TIT")));
    const rtl::Variant permissao = Parametro("PERMISSAO_SIMILAR_USUARIO");
    if (aberto && *aberto != ValorExato(l.FieldByName("VALOR_DOC")) &&
        (permissao.IsNullOrEmpty() || permissao.AsDouble() == 0)) {
      if (avisa) ui::MessageDlg(kMsgSemPermissaoSimilar, ui::MsgDlgType::Warning, ui::mbOK);
      return false;
    }
  }
  return true;
}

void TF_IntegracaoDDA::Marcacao(Marca marca, rtl::Component* sender) {
  data::Query& l = *Q_IntegracaoDDA;
  if (!l.Active() || l.IsEmpty()) return;
  if (l.RecordCount() > kLimiteMarcacao) {
    const char* texto = marca == Marca::Todas ? kMsgLimiteMarcar : marca == Marca::Nenhuma ? kMsgLimiteDesmarcar : kMsgLimiteInverter;
    ui::MessageDlg(texto, ui::MsgDlgType::Error, ui::mbOK);
    return;
  }
  // The keys in the order shown, taken before the first save can move a row.
  std::vector<std::string> chaves;
  const ui::ViewData& vista = cxGridDDADBBandedTableView1->ViewData();
  for (int i = 0; i < vista.RowCount(); ++i)
    if (!vista.Rows(i).IsGroup) chaves.push_back(vista.DisplayText(i, *cxGridID_IMPORTACAO_DDA_ITEM));
  std::vector<RecusaDDA> deixadas;
  std::exception_ptr parada;
  try {
    MarcaLinhas(marca, chaves, deixadas);
  } catch (...) {
    parada = std::current_exception();
  }
  // What stopped the run is told first (a failed occurrence has told it already), then the rows it left.
  if (parada) ui::App().HandleException(sender, parada);
  if (!deixadas.empty()) ui::MessageDlg(MsgRegistrosNaoGravados(deixadas), ui::MsgDlgType::Warning, ui::mbOK);
  if (parada) throw rtl::EAbort();
}

void TF_IntegracaoDDA::MarcaLinhas(Marca marca, const std::vector<std::string>& chaves,
                                   std::vector<RecusaDDA>& deixadas) {
  data::Query& l = *Q_IntegracaoDDA;
  // The grid follows once, at the end: repainting and scrolling it for every row cost more than
  // the row's save.
  l.DisableControls();
  EmLote lote(*gravacao_);
  struct Religa {
    data::Query& l;
    ~Religa() { l.EnableControls(); }
  } religa{l};
  // The rows are mostly shown in the order the list holds them, and the key is unique: the record after the one
  // just saved is tried before a search of the whole list.
  auto vaiPara = [&](const std::string& chave) {
    if (!l.Eof()) {
      l.Next();
      if (!l.Eof() && l.FieldByName("ID_IMPORTACAO_DDA_ITEM").AsString() == chave) return true;
    }
    return l.Locate("ID_IMPORTACAO_DDA_ITEM", rtl::Variant(chave));
  };
  // An item listed twice (its title paid by two modality rows) is saved once: its other listing
  // shows that save, and inverting it again would undo it.
  std::set<std::string> feitas;
  for (size_t i = 0; i < chaves.size(); ++i) {
    const std::string& chave = chaves[i];
    if (!feitas.insert(chave).second || !vaiPara(chave)) continue;
    // Whatever stops the run on this row, its checks' queries as much as its save, is told with the
    // rows it did not reach; a row another desk changed meanwhile is left as stored and the run goes on.
    bool gravando = false;
    try {
      MarcaLinha(marca, gravando);
    } catch (const RecusaDDA& r) {
      deixadas.push_back(r);
    } catch (const std::exception& e) {
      const bool talvez = gravando && gravacao_->TalvezGravada(e);
      deixadas.push_back(Parada(talvez ? MotivoRecusa::Incerta : MotivoRecusa::Parada, chaves, i, feitas));
      throw;
    } catch (...) {
      deixadas.push_back(Parada(MotivoRecusa::Parada, chaves, i, feitas));
      throw;
    }
  }
}

void TF_IntegracaoDDA::MarcaLinha(Marca marca, bool& gravando) {
  data::Query& l = *Q_IntegracaoDDA;
  std::string novo = marca == Marca::Todas ? "1" : "0";
  if (marca == Marca::Inverte) novo = l.FieldByName("ATUALIZADO").AsString() == "1" ? "0" : "1";
  if (novo == "1" && !PodeMarcar(false)) return;
  l.Edit();
  l.FieldByName("ATUALIZADO").SetAsString(novo);
  gravando = true;
  l.Post();
}

RecusaDDA TF_IntegracaoDDA::Parada(MotivoRecusa motivo, const std::vector<std::string>& chaves, size_t aqui,
                                    const std::set<std::string>& feitas) const {
  RecusaDDA parou = RecusaDaLinha(motivo, *Q_IntegracaoDDA);
  // An item listed again further on was already saved, or stopped at, through its earlier listing.
  std::set<std::string> seguintes(chaves.begin() + static_cast<std::ptrdiff_t>(aqui) + 1, chaves.end());
  for (const std::string& f : feitas) seguintes.erase(f);
  parou.seguintes = static_cast<int>(seguintes.size());
  return parou;
}

// ------------------------------------------------------------------------------ linking

void TF_IntegracaoDDA::MontaGrupoFornecedores(const std::string& cnpj, const rtl::Variant& fornecedor) {
  frame::LimpaClausulaIn(10);
  const bool temFornecedor = !fornecedor.IsNullOrEmpty() && fornecedor.AsDouble() != 0;
  if (temFornecedor) frame::InsereClausulaIn(10, rtl::Variant(fornecedor.AsDouble()));
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add(" SELECT F.CODIGO_FORNECEDOR FROM VELOR_MAT.FORNECEDOR F WHERE SUBSTR(VELOR.SO_NUMERO(F.CGC),1,8) = :CNPJ ");
  q.SQL().Add(" UNION ");
  q.SQL().Add(" SELECT F.CODIGO_FORNECEDOR FROM VELOR_MAT.FORNECEDOR F WHERE SUBSTR(VELOR.SO_NUMERO(F.CGC_MATRIZ),1,8) = :CNPJ ");
  q.ParamByName("CNPJ").SetAsString(RaizCnpj(cnpj));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    const double codigo = q.FieldByName("CODIGO_FORNECEDOR").AsFloat();
    if (!temFornecedor || codigo != fornecedor.AsDouble()) frame::InsereClausulaIn(10, rtl::Variant(codigo));
  }
}

void TF_IntegracaoDDA::MontaGrupoDoItem() {
  MontaGrupoFornecedores(Q_IntegracaoDDA->FieldByName("CNPJ_FORNECEDOR").AsString(),
                         Q_IntegracaoDDA->FieldByName("CODIGO_FORNECEDOR").Value());
}

void TF_IntegracaoDDA::ConfereTitulo(const std::string& chave) {
  data::Query& l = *Q_IntegracaoDDA;
  data::Query& q = *Q_TituloPagar;
  q.Close();
  q.ParamByName("CODIGO_EMPRESA_LOCAL").SetAsString(EmpresaEscolhida());
  q.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsString(chave);
  q.ParamByName("VALOR").AssignField(l.FieldByName("VALOR_DOC"));
  const rtl::Variant margem = Parametro("MARGEM_VALOR");
  q.ParamByName("PERC").SetAsCurrency(margem.IsNullOrEmpty() ? rtl::Currency() : margem.AsCurrency());
  const rtl::Variant similar = Parametro("UTILIZA_SIMILARIDADE");
  q.ParamByName("SIMILAR").SetAsInteger(similar.IsNullOrEmpty() ? 0 : similar.AsInteger());
  q.Open();
  if (q.IsEmpty()) {
    q.Close();
    // A title another item holds is said to be bound, not missing: the clerk then knows to look
    // for another one.
    const std::string mensagem = TituloDeOutroItem(chave, Exato(l.FieldByName("ID_IMPORTACAO_DDA_ITEM")))
                                     ? MsgTituloVinculadoOutroItem(chave, NomeDaLinha(l))
                                     : MsgTituloNaoEncontrado(l.FieldByName("NOME_FORNECEDOR").AsString());
    ui::MessageDlg(mensagem, ui::MsgDlgType::Warning, ui::mbOK);
    throw rtl::EAbort();
  }
  for (const auto& [coluna, origem] : kColunasTitulo)
    data::CopyEntry(l.FieldByName(coluna), q.FieldByName(origem).Value());
  q.Close();
}

void TF_IntegracaoDDA::cxGridCHAVE_TITPropertiesValidate(ui::cxGridDBColumn&, std::string& DisplayValue) {
  data::Query& l = *Q_IntegracaoDDA;
  if (l.State() != data::DataSetState::Edit || !l.FieldByName("MODALIDADE_PAGAMENTO_TIT").IsNull()) return;
  if (GravacaoItemDDA::JaAtualizado(l)) {
    ui::MessageDlg(kMsgTituloJaAtualizado, ui::MsgDlgType::Error, ui::mbOK);
    throw rtl::EAbort();
  }
  if (!rtl::Trim(DisplayValue).empty()) {
    const std::optional<std::string> chave = ChaveDigitada(DisplayValue);
    if (!chave) {
      ui::MessageDlg(MsgChaveInvalida(DisplayValue), ui::MsgDlgType::Warning, ui::mbOK);
      throw rtl::EAbort();
    }
    MontaGrupoDoItem();
    ConfereTitulo(*chave);
    DisplayValue = l.FieldByName("CHAVE_TIT").Text();
    l.Post();
    return;
  }
  for (const auto& [coluna, origem] : kColunasTitulo) l.FieldByName(coluna).Clear();
}

void TF_IntegracaoDDA::cxGridDDAKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState Shift) {
  ui::cxGridDBBandedTableView& v = *cxGridDDADBBandedTableView1;
  if (Key != ui::VK_F3 || Shift != ui::ssNone || v.FocusedColumn() != cxGridCHAVE_TIT || !v.CanEditCell(*cxGridCHAVE_TIT))
    return;
  Key = 0;
  v.ClickCellButton(*cxGridCHAVE_TIT, 0);
}

void TF_IntegracaoDDA::cxGridCHAVE_TITPropertiesButtonClick(ui::cxGridDBColumn&, int) {
  data::Query& l = *Q_IntegracaoDDA;
  if (!l.Active() || l.IsEmpty()) return;
  MontaGrupoDoItem();
  const std::string empresa = EmpresaEscolhida();
  // The dialog takes no parameters: the company goes in as the number it is.
  const std::string base = kTitulosCandidatos + frame::SubstituiTexto(ui::SqlFragment(*this, "TituloVinculavel"),
                                                                      ":CODIGO_EMPRESA_LOCAL", empresa);
  const std::string valor = Exato(l.FieldByName("VALOR_DOC"));
  rtl::Variant escolhido;
  if (Similaridade()) {
    const rtl::Variant margem = Parametro("MARGEM_VALOR");
    escolhido = payables::PesquisaTituloComSimilaridade(this, rtl::Variant(std::stod(empresa)),
                                                        ValorExato(l.FieldByName("VALOR_DOC")),
                                                        margem.IsNullOrEmpty() ? rtl::Currency() : margem.AsCurrency());
  } else {
    escolhido = frame::F_PesquisaGlobal5->Open(
        "SELECT * FROM (" + base + ") X WHERE \"Valor Aberto\" >= " + valor + " ORDER BY \"Chave Título\"", 1, 2, 3,
        forms::pgWordSearch, "");
  }
  if (escolhido.IsNullOrEmpty()) throw rtl::EAbort();
  if (GravacaoItemDDA::JaAtualizado(l)) {
    ui::MessageDlg(kMsgTituloJaAtualizado, ui::MsgDlgType::Error, ui::mbOK);
    return;
  }
  if (l.State() != data::DataSetState::Insert) l.Edit();
  try {
    ConfereTitulo(rtl::Currency::FromDouble(escolhido.AsDouble()).ToCanonical());
  } catch (...) {
    l.Cancel();
    throw;
  }
  l.Post();
}

// The batch rule's titles for the current item, in its order (the earliest due date first).
std::vector<std::string> TF_IntegracaoDDA::TitulosDoLote() {
  data::Query& l = *Q_IntegracaoDDA;
  MontaGrupoDoItem();
  const bool comVencimento = !l.FieldByName("DATA_VENCIMENTO").IsNull();
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SQL().SetText(kVinculoLote + ui::SqlFragment(*this, "TituloVinculavel"));
  q.SQL().Add("    AND T.VALOR = :VALOR ");
  if (comVencimento) q.SQL().Add("    AND T.DATA_VENCIMENTO_ORIGINAL = :DATA_VENCIMENTO ");
  q.SQL().Add("    ORDER BY T.DATA_VENCIMENTO ");
  q.ParamByName("VALOR").AssignField(l.FieldByName("VALOR_DOC"));
  if (comVencimento) q.ParamByName("DATA_VENCIMENTO").AssignField(l.FieldByName("DATA_VENCIMENTO"));
  q.ParamByName("CODIGO_EMPRESA_LOCAL").SetAsString(EmpresaEscolhida());
  q.Open();
  std::vector<std::string> titulos;
  for (q.First(); !q.Eof(); q.Next()) titulos.push_back(Exato(q.FieldByName("SEQUENCIAL_TITULO_PAGAR")));
  return titulos;
}

bool TF_IntegracaoDDA::VinculaPendente() {
  data::Query& l = *Q_IntegracaoDDA;
  std::set<std::string> perdidos;
  // A title that another desk bound first is lost; the batch rule is asked again, as it stands now,
  // for the next one.
  for (;;) {
    const std::vector<std::string> titulos = TitulosDoLote();
    const auto livre = std::find_if(titulos.begin(), titulos.end(), [&](const std::string& t) { return !perdidos.count(t); });
    if (livre == titulos.end()) return false;
    l.Edit();
    l.FieldByName("CHAVE_TIT").SetAsString(*livre);
    try {
      l.Post();
      return true;
    } catch (const RecusaDDA& r) {
      // The item itself changed on another desk: it is no longer this batch's to link.
      if (r.motivo != MotivoRecusa::TituloVinculado) return false;
      perdidos.insert(*livre);
    }
  }
}

void TF_IntegracaoDDA::btnVincularClick(rtl::Component*) {
  data::Query& l = *Q_IntegracaoDDA;
  if (ui::MessageDlg(kMsgVincularPendentes, ui::MsgDlgType::Confirmation, ui::mbYesNo) == ui::mrYes) {
    bool vinculou = false;
    {
      EmLote lote(*gravacao_);
      for (l.First(); !l.Eof(); l.Next()) {
        const data::Field& chave = l.FieldByName("CHAVE_TIT");
        if (!chave.IsNull() && chave.AsFloat() != 0) continue;
        if (VinculaPendente()) vinculou = true;
      }
    }
    ui::MessageDlg(vinculou ? kMsgVinculados : kMsgNenhumVinculo, ui::MsgDlgType::Warning, ui::mbOK);
  }
  B_LocalizaClick(btnVincular);
}

void TF_IntegracaoDDA::VoltaAoItem(const rtl::Variant& id) {
  data::Query& l = *Q_IntegracaoDDA;
  if (l.Active() && l.FieldByName("ID_IMPORTACAO_DDA_ITEM").Value().AsString() != id.AsString())
    l.Locate("ID_IMPORTACAO_DDA_ITEM", id);
}

void TF_IntegracaoDDA::cxGridATUALIZADOPropertiesChange(ui::cxGridDBColumn&) {
  data::Query& l = *Q_IntegracaoDDA;
  const rtl::Variant id = l.FieldByName("ID_IMPORTACAO_DDA_ITEM").Value();
  const bool marcando = l.FieldByName("ATUALIZADO").AsString() == "1";
  if (l.FieldByName("CHAVE_TIT").IsNull()) {
    PodeMarcar(true);
    l.FieldByName("ATUALIZADO").SetAsString("0");
    l.Post();
    VoltaAoItem(id);
    return;
  }
  if (marcando && !PodeMarcar(true)) {
    l.Cancel();
    return;
  }
  l.Post();
  VoltaAoItem(id);
}

void TF_IntegracaoDDA::Q_IntegracaoDDABeforePost(data::DataSet&) {
  if (gravacao_->Ligada()) gravacao_->AntesDeGravar();
}

void TF_IntegracaoDDA::Q_IntegracaoDDAAfterPost(data::DataSet&) {
  if (gravacao_->Ligada()) gravacao_->DepoisDeGravar(Ocorrencias());
}

void Ex_F_IntegracaoDDA(void*, int Modal) {
  ui::App().CreateForm(F_IntegracaoDDA);
  frame::ExibeFormulario(F_IntegracaoDDA.get(), Modal != 0);
}

}  // namespace dda
