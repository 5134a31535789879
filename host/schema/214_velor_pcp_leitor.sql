-- The host's peripheral parameters: one row per company and workstation (the name in upper case). The
-- payment-modality window reads the barcode reader's port and line settings from it; the host's own
-- programs keep the scale's columns, which the modules never read.
CREATE TABLE velor_pcp.parametro_balanca (
  codigo_empresa        numeric NOT NULL REFERENCES velor_fis.empresa,
  estacao               varchar(60) NOT NULL,
  porta_leitor          varchar(60),
  bits_segundos_leitor  numeric(6),
  bits_dados_leitor     numeric(1),
  bits_parada_leitor    numeric(2,1),
  paridade_leitor       varchar(10),
  controle_fluxo_leitor varchar(10),
  PRIMARY KEY (codigo_empresa, estacao)
);
GRANT SELECT, INSERT, UPDATE, DELETE ON velor_pcp.parametro_balanca TO velor_user;
