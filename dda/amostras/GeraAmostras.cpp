// Writes the demo's sample return files, one per layout, for the demo's companies, suppliers and
// titles:  velor-dda-amostras FOLDER [YYYY-MM-DD]
// The files of host/demo/dda carry 2026-12-15; the demo writes a set dated today, so that the bills it
// imports fall inside the DDA window's default period (yesterday and today).
#include <algorithm>
#include <cstdio>
#include <string>

#include "dda/GeradorRetornoDDA.h"

int main(int argc, char** argv) {
  const auto data = [](const std::string& t) {
    return t.size() == 10 && t[4] == '-' && t[7] == '-' &&
           std::all_of(t.begin(), t.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
  };
  if (argc < 2 || argc > 3 || (argc == 3 && !data(argv[2]))) {
    std::fprintf(stderr, "usage: velor-dda-amostras FOLDER [YYYY-MM-DD]\n");
    return 2;
  }
  const std::string pasta = argv[1];
  dda::ArquivoGerado a;
  a.cnpjEmpresa = "12345678000195";
  a.convenio = "4471092";
  a.sequencia = 31;
  a.data = argc == 3 ? argv[2] : "2026-12-15";
  dda::BoletoGerado b;
  b.cnpj = "11222333000181";
  b.nome = "Metalúrgica Ipiranga Ltda";
  b.valor = 1845090;
  b.pagamento = 1845090;
  b.numero = "NF 20931";
  b.vencimento = "2026-12-28";
  dda::BoletoGerado c = b;
  c.cnpj = "22333444000105";
  c.nome = "Transportes Rápido Cerrado";
  c.banco = 341;
  c.modalidade = "30";
  c.valor = 312000;
  c.pagamento = 312000;
  c.numero = "CTE 7781";
  c.comH = true;
  c.codigoDesconto2 = '2';
  c.desconto2 = 200;  // 2 %
  c.nossoNumeroH = "0000077810";
  dda::BoletoGerado d = b;
  d.cnpj = "33444555000130";
  d.nome = "Papelaria Central Comércio";
  d.banco = 33;
  d.valor = 48990;
  d.pagamento = 48990;
  d.numero = "0087";
  d.codigoDesconto1 = '1';
  d.desconto1 = 990;
  a.boletos = {b, c, d};
  dda::GravaArquivo(pasta + "/bradesco_cnab500.ret", dda::GeraCNAB500(a));
  dda::GravaArquivo(pasta + "/bradesco_cnab240.ret", dda::GeraCNAB240(a, 237));
  a.sequencia = 32;
  dda::GravaArquivo(pasta + "/santander_cnab240.ret", dda::GeraCNAB240(a, 33));
  return 0;
}
