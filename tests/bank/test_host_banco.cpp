// The bank registry end to end: velor-host opens it through the test route (no business export
// opens it) on the demo data, a script registers a bank, its slip layout and cheque layout as a
// person would, and the database is checked with sql steps.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoScripts.h"

namespace {

// Each test hands Roda one text script and gets back the host's exit code and output. The checks
// sit inside the script, as expect, message, closed and sql steps, so the C++ side has only the
// code to compare. Steps build on the state left by earlier ones: a refused dialog stays open and
// the next type step corrects it. The tests count on the demo rows alone, six banks and no 422,
// and since several of them register 422 themselves, none may see rows left by another.
class HostBanco : public testsupport::DemoScripts {
 protected:
  // The route opens F_Banco directly from the FINPAYABLES_SO library. These arguments serve Roda
  // alone; the INSS half of the last test needs another library and an export, so it runs the host
  // by itself on the same db.
  HostBanco()
      : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Banco",
                    {"100_demo.sql", "160_demo_custodia.sql", "200_demo_banco.sql"}) {}
};

// Walks one registration from an empty dialog to the stored row, then changes an existing bank
// through the nested windows. The grid goes from 6 to 7 rows after 422 is saved, and later row
// numbers depend on that: the CODIGO_BANCO check after select proves that row 5 is still 341
// before anything is typed into it.
TEST_F(HostBanco, ABankWithItsSlipLayoutAndChequeLayoutIsRegistered) {
  // The sql steps show when each value reaches the table. 422 reads BANCO SAFRA/1/0: the name is
  // stored in capitals, and the cheque count and width are filled though nobody typed them,
  // because a null in either would make the whole || result null. For 341 the account already
  // reads 910 once the cheque window is open, before B_Grava. The cheque figures wait: after
  // B_Sair the width is still null, read as 'vazio', and only B_Grava on the bank dialog stores
  // 7/9/72.
  auto [code, out] = Roda(
      "window F_Banco\n"
      "expect F_Banco.Caption \"Banco\"\n"
      "expect F_Banco.DBGrid1.RowCount \"6\"\n"
      "# a new bank, its default account typed\n"
      "click F_Banco.B_Novo\n"
      "window F_BancoDetalhe\n"
      "type F_BancoDetalhe.DBEdit1 \"422\"\n"
      "type F_BancoDetalhe.DBEdit2 \"banco safra\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "closed F_BancoDetalhe\n"
      "sql \"SELECT nome || '/' || quantidade_cheques || '/' || largura FROM velor_fin.banco WHERE codigo_banco = 422\" \"BANCO SAFRA/1/0\"\n"
      "expect F_Banco.DBGrid1.RowCount \"7\"\n"
      "click F_Banco.B_Localiza\n"
      "# Itaú: its default account, its typed-line layout copied to Bradesco, and its cheque layout\n"
      "select F_Banco.DBGrid1 5\n"
      "expect F_Banco.DBGrid1.CODIGO_BANCO \"341\"\n"
      "click F_Banco.B_Altera\n"
      "window F_BancoDetalhe\n"
      "type F_BancoDetalhe.DBEdit4 \"12345\"\n"
      "key F_BancoDetalhe.DBEdit4 Tab\n"
      "expect F_BancoDetalhe.DBText3.Caption \"Itaú Movimento\"\n"
      "click F_BancoDetalhe.B_Copia\n"
      "window F_BancoCopiaConfigBoleto\n"
      "click F_BancoCopiaConfigBoleto.CheckBox1\n"
      "type F_BancoCopiaConfigBoleto.NumEdit1 \"237\"\n"
      "key F_BancoCopiaConfigBoleto.NumEdit1 Tab\n"
      "expect F_BancoCopiaConfigBoleto.Label36.Caption \"BANCO BRADESCO S.A.\"\n"
      "click F_BancoCopiaConfigBoleto.B_Ok\n"
      "message confirmation \"O Banco Destino já possui configurações! Deseja regravá-las?\"\n"
      "answer Yes\n"
      "message information \"Copia Efetuada!\"\n"
      "answer OK\n"
      "click F_BancoCopiaConfigBoleto.B_Cancel\n"
      "closed F_BancoCopiaConfigBoleto\n"
      "sql \"SELECT count(*) FROM velor_fin.config_boleto c JOIN velor_fin.config_boleto o ON (o.ordem, o.nome_campo, o.posicao) = (c.ordem, c.nome_campo, c.posicao) AND o.tipo = 1 AND o.codigo_banco = 341 WHERE c.codigo_banco = 237 AND c.tipo = 1\" \"8\"\n"
      "sql \"SELECT count(*) FROM velor_fin.config_boleto WHERE codigo_banco = 237 AND tipo = 0\" \"6\"\n"
      "click F_BancoDetalhe.TabSheet2\n"
      "click F_BancoDetalhe.B_Cheque\n"
      "window F_BancoDetalheCheque\n"
      "sql \"SELECT sequencial_conta_corrente FROM velor_fin.banco WHERE codigo_banco = 341\" \"910\"\n"
      "click F_BancoDetalheCheque.B_Nominal\n"
      "window F_BancoDetalheChequeNominal\n"
      "expect F_BancoDetalheChequeNominal.Caption \"Informe o Valor...\"\n"
      "type F_BancoDetalheChequeNominal.SpinEdit1 \"7\"\n"
      "type F_BancoDetalheChequeNominal.SpinEdit2 \"9\"\n"
      "click F_BancoDetalheChequeNominal.B_Ok\n"
      "closed F_BancoDetalheChequeNominal\n"
      "type F_BancoDetalheCheque.DBEdit2 \"72\"\n"
      "click F_BancoDetalheCheque.B_Sair\n"
      "closed F_BancoDetalheCheque\n"
      "sql \"SELECT coalesce(largura::text, 'vazio') FROM velor_fin.banco WHERE codigo_banco = 341\" \"vazio\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "closed F_BancoDetalhe\n"
      "sql \"SELECT linha_nominal || '/' || coluna_nominal || '/' || largura FROM velor_fin.banco WHERE codigo_banco = 341\" \"7/9/72\"\n"
      "click F_Banco.B_Sair\n"
      "closed F_Banco\n");
  // Streaming out into the assertion puts the host's output in the failure text; the exit code
  // alone would not tell which step of the script failed.
  EXPECT_EQ(code, 0) << out;
}

// A slip-layout row past the code of its kind is refused naming the field, and nothing is stored: Banco
// do Brasil's first piece of the typed line's free field made 50 long, and a new barcode row ending at
// 47; both are saved once they fit.
TEST_F(HostBanco, ASlipLayoutRowPastTheCodeOfItsKindIsRefusedNamingTheField) {
  // A sql step without its expected value: it ends in a space so that each use appends the quoted
  // result and a newline. Every row reads tipo:nome_campo:posicao:tamanho, so 1:CAMPO_LIVRE:5:5 is
  // a typed-line row that starts at 5 and is 5 long. Ordering by tipo and then ordem keeps the
  // string stable, with the barcode rows (tipo 0) first.
  const std::string linhas =
      "sql \"SELECT string_agg(tipo || ':' || nome_campo || ':' || posicao || ':' || tamanho, ',' ORDER BY tipo, "
      "ordem) FROM velor_fin.config_boleto WHERE codigo_banco = 1 AND nome_campo IN ('CAMPO_LIVRE', 'NOSSO_NUMERO')\" ";
  // The last position is position + size - 1. Size 50 from position 5 ends at 54, past the typed
  // line's 47, while size 4 ends at 8. In the barcode, 40 with size 8 ends at 47, past 44, while
  // size 5 ends exactly at 44 and is accepted, which pins the limit as inclusive. No step picks a
  // kind for the added row: it is treated as barcode and stored with tipo 0. The query runs after
  // both refusals, while the dialog is still open, and again after the last save.
  auto [code, out] = Roda(
      "window F_Banco\n"
      "select F_Banco.DBGrid1 1\n"
      "expect F_Banco.DBGrid1.CODIGO_BANCO \"1\"\n"
      "click F_Banco.B_Altera\n"
      "window F_BancoDetalhe\n"
      "select F_BancoDetalhe.DBGrid1 9\n"
      "expect F_BancoDetalhe.DBGrid1.DESCRICAO \"CAMPO LIVRE 1\"\n"
      "click F_BancoDetalhe.B_Modifica\n"
      "window F_BancoConfigBoleto\n"
      "type F_BancoConfigBoleto.DBEdit5 \"50\"\n"
      "click F_BancoConfigBoleto.B_Grava\n"
      "message error \"Atenção! O campo CAMPO LIVRE 1 (CAMPO_LIVRE) vai até a posição 54 e a linha digitável possui "
      "apenas 47 posições!\\rVerifique a posição e o tamanho do campo.\"\n"
      "answer OK\n"
      "window F_BancoConfigBoleto\n" +
      linhas + "\"0:CAMPO_LIVRE:20:25,1:CAMPO_LIVRE:5:5,1:CAMPO_LIVRE:11:10,1:CAMPO_LIVRE:22:10\"\n"
      "type F_BancoConfigBoleto.DBEdit5 \"4\"\n"
      "click F_BancoConfigBoleto.B_Grava\n"
      "closed F_BancoConfigBoleto\n"
      "click F_BancoDetalhe.B_Adiciona\n"
      "window F_BancoConfigBoleto\n"
      "type F_BancoConfigBoleto.DBEdit2 \"NOSSO_NUMERO\"\n"
      "type F_BancoConfigBoleto.DBEdit3 \"nosso número\"\n"
      "type F_BancoConfigBoleto.DBEdit4 \"40\"\n"
      "type F_BancoConfigBoleto.DBEdit5 \"8\"\n"
      "click F_BancoConfigBoleto.B_Grava\n"
      "message error \"Atenção! O campo NOSSO NÚMERO (NOSSO_NUMERO) vai até a posição 47 e o código de barras possui "
      "apenas 44 posições!\\rVerifique a posição e o tamanho do campo.\"\n"
      "answer OK\n"
      "window F_BancoConfigBoleto\n" +
      linhas + "\"0:CAMPO_LIVRE:20:25,1:CAMPO_LIVRE:5:4,1:CAMPO_LIVRE:11:10,1:CAMPO_LIVRE:22:10\"\n"
      "type F_BancoConfigBoleto.DBEdit5 \"5\"\n"
      "click F_BancoConfigBoleto.B_Grava\n"
      "closed F_BancoConfigBoleto\n" +
      linhas + "\"0:CAMPO_LIVRE:20:25,0:NOSSO_NUMERO:40:5,1:CAMPO_LIVRE:5:4,1:CAMPO_LIVRE:11:10,1:CAMPO_LIVRE:22:10\"\n"
      "click F_BancoDetalhe.B_Sair\n"
      "closed F_BancoDetalhe\n"
      "click F_Banco.B_Sair\n"
      "closed F_Banco\n");
  EXPECT_EQ(code, 0) << out;
}

// A slip-layout row's position and size are whole numbers from 1: zero, a negative number and a
// fraction are refused naming the field, and the sql steps see nothing stored; the copy to another
// bank leaves a row stored before the registry refused it, and names it.
TEST_F(HostBanco, ASlipLayoutRowsPositionAndSizeAreWholeNumbersFromOneAndTheCopyLeavesTheOthers) {
  // The row goes in over a direct connection because the window under test would refuse it, and it
  // has to be there before Roda starts the host.
  PGconn* c = db.Connect();
  // Position 0 is the one fault of this barcode row. The copy at the end of the script must skip
  // it and quote its position 0 and size 8 in the message.
  testsupport::Exec(c, "INSERT INTO velor_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, "
                       "descricao, tipo) VALUES (900, 1, 'NOSSO_NUMERO', 0, 8, 'NOSSO NÚMERO', 0)");
  // The test owns this connection and closes it before the host runs, so no session of its own
  // stays open beside the script.
  PQfinish(c);
  const std::string w = "F_BancoConfigBoleto";
  // The shared end of the refusal messages. It starts with the exclamation mark and also closes
  // the quoted argument and the line, so the text passed to recusa must carry none of these. The
  // doubled backslash leaves \r as two characters in the script.
  const std::string verifique = "!\\rVerifique a posição e o tamanho do campo.\"\n";
  // Builds the steps for one refused save: type valor into caixa, save, and expect the message. It
  // then checks that the dialog is still open, that the box still shows what was typed, and that
  // no CARTEIRA row exists. The fragment ends in a newline, so calls can be chained with +. For
  // example, recusa("DBEdit4", "-3", posicao + "-3") expects a text ending in "e não -3!" before
  // the line asking to verify.
  auto recusa = [&](const char* caixa, const char* valor, const std::string& mensagem) {
    return "type " + w + "." + caixa + " \"" + valor + "\"\n"
           "click " + w + ".B_Grava\n"
           "message error \"" + mensagem + verifique +
           "answer OK\n"
           "window " + w + "\n"
           "expect " + w + "." + caixa + ".Text \"" + valor + "\"\n"
           "sql \"SELECT count(*) FROM velor_fin.config_boleto WHERE codigo_banco = 1 AND nome_campo = 'CARTEIRA'\" \"0\"\n";
  };
  // A decimal part is refused by the box itself, as every box of a whole-number column refuses it.
  auto naoInteiro = [&](const char* caixa, const char* rotulo) {
    // This refusal arrives in the F_Erro window instead of a message step, and names the field by
    // its label, rotulo, not by the row's nome_campo. F_Erro has to be closed before the dialog
    // can be checked again, and the box must still hold "2,5". The triple backslashes leave an
    // escaped quote inside the script's quoted argument.
    return "type " + w + "." + caixa + " \"2,5\"\n"
           "click " + w + ".B_Grava\n"
           "window F_Erro\n"
           "expect F_Erro.Memo1.Text \"Erro: '2,5' não é um número inteiro válido: o campo \\\"" + rotulo +
           "\\\" aceita só números inteiros\"\n"
           "click F_Erro.SpeedButton1\n"
           "closed F_Erro\n"
           "window " + w + "\n"
           "expect " + w + "." + caixa + ".Text \"2,5\"\n"
           "sql \"SELECT count(*) FROM velor_fin.config_boleto WHERE codigo_banco = 1 AND nome_campo = 'CARTEIRA'\" \"0\"\n";
  };
  // Both beginnings stop just before the number, so the caller appends the value it typed. The
  // field appears only as CARTEIRA because the script leaves the description, DBEdit3, empty; a
  // row that has one is named as description (nome_campo).
  const std::string posicao = "Atenção! A posição do campo CARTEIRA deve ser um número inteiro a partir de 1, e não ";
  const std::string tamanho = "Atenção! O tamanho do campo CARTEIRA deve ser um número inteiro a partir de 1, e não ";
  // Only one box is wrong at a time: size 2 is typed first so that the position is the sole fault,
  // then position 24 is set before the bad sizes. The valid pair is stored as 24:2. The copy to
  // 748 goes ahead without the overwrite question that 237 raised in the first test, and CheckBox1
  // is left alone, so barcode rows take part. The result 15/1/0 means fifteen rows copied,
  // CARTEIRA among them, and none with a position below 1.
  auto [code, out] = Roda(
      "window F_Banco\n"
      "select F_Banco.DBGrid1 1\n"
      "expect F_Banco.DBGrid1.CODIGO_BANCO \"1\"\n"
      "click F_Banco.B_Altera\n"
      "window F_BancoDetalhe\n"
      "click F_BancoDetalhe.B_Adiciona\n"
      "window " + w + "\n"
      "type " + w + ".DBEdit2 \"CARTEIRA\"\n"
      "type " + w + ".DBEdit5 \"2\"\n" +
      recusa("DBEdit4", "0", posicao + "0") + recusa("DBEdit4", "-3", posicao + "-3") +
      naoInteiro("DBEdit4", "Posição") +
      "type " + w + ".DBEdit4 \"24\"\n" +
      recusa("DBEdit5", "0", tamanho + "0") + recusa("DBEdit5", "-5", tamanho + "-5") +
      naoInteiro("DBEdit5", "Tamanho") +
      "type " + w + ".DBEdit5 \"2\"\n"
      "click " + w + ".B_Grava\n"
      "closed " + w + "\n"
      "sql \"SELECT posicao || ':' || tamanho FROM velor_fin.config_boleto WHERE codigo_banco = 1 AND nome_campo = 'CARTEIRA'\" \"24:2\"\n"
      "click F_BancoDetalhe.B_Copia\n"
      "window F_BancoCopiaConfigBoleto\n"
      "type F_BancoCopiaConfigBoleto.NumEdit1 \"748\"\n"
      "key F_BancoCopiaConfigBoleto.NumEdit1 Tab\n"
      "click F_BancoCopiaConfigBoleto.B_Ok\n"
      "message information \"Copia Efetuada!\\rNão foram copiadas as linhas que o cadastro recusaria: NOSSO NÚMERO "
      "(NOSSO_NUMERO) (Código Barra), posição 0 e tamanho 8.\"\n"
      "answer OK\n"
      "click F_BancoCopiaConfigBoleto.B_Cancel\n"
      "closed F_BancoCopiaConfigBoleto\n"
      "sql \"SELECT count(*) || '/' || count(*) FILTER (WHERE nome_campo = 'CARTEIRA') || '/' || count(*) FILTER "
      "(WHERE posicao < 1) FROM velor_fin.config_boleto WHERE codigo_banco = 748\" \"15/1/0\"\n"
      "click F_BancoDetalhe.B_Sair\n"
      "closed F_BancoDetalhe\n"
      "click F_Banco.B_Sair\n"
      "closed F_Banco\n");
  EXPECT_EQ(code, 0) << out;
}

// A clerk's mistakes, said in Portuguese: a number already taken, then by the error window a number too
// large for the field (typed with the thousands separator it would be shown with); the dialog keeps
// the name typed and saves once the number is right.
TEST_F(HostBanco, ANumberTakenOrTooLargeIsSaidInPortugueseAndTheDialogKeepsTheName) {
  // The two mistakes come back by different ways: the taken number as a message step, the
  // oversized one through F_Erro. "1.234" is read as 1234, four digits where the field takes
  // three, so the dot is not taken for a decimal mark. The name is typed once and must survive
  // both refusals, in capitals. The closing query also reads 237, to show that the refused entry
  // did not overwrite the existing bank's name.
  auto [code, out] = Roda(
      "window F_Banco\n"
      "click F_Banco.B_Novo\n"
      "window F_BancoDetalhe\n"
      "type F_BancoDetalhe.DBEdit1 \"237\"\n"
      "type F_BancoDetalhe.DBEdit2 \"banco safra\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "message error \"O banco 237 já está cadastrado!\"\n"
      "answer OK\n"
      "type F_BancoDetalhe.DBEdit1 \"1.234\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "window F_Erro\n"
      "expect F_Erro.Memo1.Text \"Erro: Valor numérico grande demais para o campo \\\"Banco\\\": ele aceita até 3 "
      "dígitos antes da vírgula.\"\n"
      "click F_Erro.SpeedButton1\n"
      "closed F_Erro\n"
      "expect F_BancoDetalhe.DBEdit2.Text \"BANCO SAFRA\"\n"
      "type F_BancoDetalhe.DBEdit1 \"422\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "closed F_BancoDetalhe\n"
      "sql \"SELECT string_agg(codigo_banco || ':' || nome, ' ' ORDER BY codigo_banco) FROM velor_fin.banco WHERE codigo_banco IN (237, 422)\" \"237:BANCO BRADESCO S.A. 422:BANCO SAFRA\"\n"
      "click F_Banco.B_Sair\n"
      "closed F_Banco\n");
  EXPECT_EQ(code, 0) << out;
}

// The registries' bad entries walked as a clerk would make them: a bank without a name or a number,
// a number taken; an INSS code of letters, a code taken, no description. Each is refused with its
// message and the sql steps see nothing stored; the corrected entries are then saved.
TEST_F(HostBanco, TheRegistriesRefuseBadEntriesAndStoreNothing) {
  // Each bad entry has a single fault, so the script does not depend on which check the dialog
  // makes first: 422 without a name, a name without a number, then 341, which is taken. The count
  // of 6 shows that none of them was stored, and max with the filter on 341 yields that one bank's
  // name, showing it unchanged.
  auto [code, out] = Roda(
      "window F_Banco\n"
      "click F_Banco.B_Novo\n"
      "window F_BancoDetalhe\n"
      "type F_BancoDetalhe.DBEdit1 \"422\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "message error \"Informe o nome do banco!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.banco WHERE codigo_banco = 422\" \"0\"\n"
      "type F_BancoDetalhe.DBEdit1 \"\"\n"
      "type F_BancoDetalhe.DBEdit2 \"banco safra\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "message error \"Informe o número do banco!\"\n"
      "answer OK\n"
      "type F_BancoDetalhe.DBEdit1 \"341\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "message error \"O banco 341 já está cadastrado!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) || '/' || max(nome) FILTER (WHERE codigo_banco = 341) FROM velor_fin.banco\" \"6/ITAÚ UNIBANCO S.A.\"\n"
      "expect F_BancoDetalhe.DBEdit2.Text \"BANCO SAFRA\"\n"
      "type F_BancoDetalhe.DBEdit1 \"422\"\n"
      "click F_BancoDetalhe.B_Grava\n"
      "closed F_BancoDetalhe\n"
      "sql \"SELECT nome FROM velor_fin.banco WHERE codigo_banco = 422\" \"BANCO SAFRA\"\n"
      "click F_Banco.B_Sair\n"
      "closed F_Banco\n");
  // EXPECT rather than ASSERT lets the INSS half below run even when the bank half fails, so one
  // run reports both.
  EXPECT_EQ(code, 0) << out;

  // This half enters by a business export of the payments library, on the same db. B_Novo here
  // also saves the entry being edited: 2100 is corrected and B_Novo clicked with no B_Grava in
  // between, yet the second 2100 is refused as taken and the table later holds 2100:Empregado.
  // That one row is all the first query may find after the three refusals. The 2208 entry stays in
  // the dialog, so typing its description is enough for B_Grava to store it and close the window.
  const testsupport::CommandRun inss = testsupport::RunHostScriptText(
      VELOR_HOST_EXE, FINPAYMENTS_SO, db, "ex_parametro_pagamento_eletronico",
      "window F_Parametro_Pagamento_Eletronico\n"
      "click F_Parametro_Pagamento_Eletronico.TabSheet3\n"
      "click F_Parametro_Pagamento_Eletronico.SpeedButton4\n"
      "window F_Parametro_Pagamento_Eletronico_INSS\n"
      "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit1 \"21A0\"\n"
      "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit2 \"Empregado\"\n"
      "click F_Parametro_Pagamento_Eletronico_INSS.B_Grava\n"
      "message error \"O código de pagamento do INSS deve ser numérico (informado: \\\"21A0\\\")!\"\n"
      "answer OK\n"
      "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit1 \"2100\"\n"
      "click F_Parametro_Pagamento_Eletronico_INSS.B_Novo\n"
      "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit1 \"2100\"\n"
      "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit2 \"Empregado outra vez\"\n"
      "click F_Parametro_Pagamento_Eletronico_INSS.B_Grava\n"
      "message error \"O código de pagamento do INSS 2100 já está cadastrado!\"\n"
      "answer OK\n"
      "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit1 \"2208\"\n"
      "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit2 \"\"\n"
      "click F_Parametro_Pagamento_Eletronico_INSS.B_Grava\n"
      "message error \"Informe a descrição do código de pagamento do INSS!\"\n"
      "answer OK\n"
      "sql \"SELECT string_agg(codigo || ':' || descricao, ',') FROM velor_rh.parametro_pagamento_inss\" \"2100:Empregado\"\n"
      "type F_Parametro_Pagamento_Eletronico_INSS.DBEdit2 \"Segurado especial\"\n"
      "click F_Parametro_Pagamento_Eletronico_INSS.B_Grava\n"
      "closed F_Parametro_Pagamento_Eletronico_INSS\n"
      "sql \"SELECT string_agg(codigo || ':' || descricao, ',' ORDER BY codigo) FROM velor_rh.parametro_pagamento_inss\" \"2100:Empregado,2208:Segurado especial\"\n"
      "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
      "closed F_Parametro_Pagamento_Eletronico\n");
  EXPECT_EQ(inss.code, 0) << inss.output;
}

}  // namespace
